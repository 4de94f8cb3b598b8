import QtQuick
import Orvane.Widgets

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
    QuietButton {
        objectName: "page-back"
        text: "返回"
        Accessible.name: text
        pressAction: function () { actions.pop() }
    }
    Row {
        id: holder
        spacing: 12
    }
}
