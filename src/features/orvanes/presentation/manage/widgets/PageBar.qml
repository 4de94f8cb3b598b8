import QtQuick
import QtQuick.Controls.Basic

// The bottom bar: back, and the page's own buttons after it.
Row {
    id: root
    default property alias extra: holder.data

    function back() {
        actions.pop()
    }

    spacing: 12
    padding: 12

    PageActions {
        id: actions
        context: root
    }
    Button {
        objectName: "page-back"
        text: "返回"
        activeFocusOnTab: true
        Accessible.name: text
        onClicked: actions.pop()
    }
    Row {
        id: holder
        function back() {
        actions.pop()
    }

    spacing: 12
    }
}
