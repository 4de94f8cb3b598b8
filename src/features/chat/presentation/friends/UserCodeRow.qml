import QtQuick
import Orvane.Design
import Orvane.Widgets

// The user's own code with its hint and the copy button.
GroupedRow {
    id: row
    property string code: ""

    icon: "badge"
    title: row.code
    chevron: false
    // The row keeps the button's place; the button is drawn over it.
    trailing: Component {
        Item {
            width: 40
            height: 40
        }
    }
    CopyIconButton {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.code
        label: "复制用户 ID"
        size: 40
    }
}
