import QtQuick
import Orvane.Widgets

// A grouped row with a copy button at its trailing end; the row itself does
// nothing when tapped.
GroupedRow {
    id: row
    property string copyText: ""
    property string copyLabel: "复制"

    chevron: false
    // Keeps the button's room at the trailing end.
    trailing: Component {
        Item {
            width: 32
            height: 32
        }
    }
    CopyIconButton {
        objectName: row.objectName + "-copy"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        size: 32
        label: row.copyLabel
        text: row.copyText
    }
}
