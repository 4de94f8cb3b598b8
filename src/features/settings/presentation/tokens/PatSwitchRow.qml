import QtQuick
import Orvane.Design
import Orvane.Widgets

// A line of the create form with its switch at the end.
Item {
    id: row
    property string text: ""
    property bool checked: false
    signal toggled(bool on)

    implicitHeight: 40
    height: implicitHeight

    KitText {
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        color: Tokens.palette.textPrimary
        font: Tokens.labelFont(14.5, 500)
    }
    OrvaneSwitch {
        id: toggle
        objectName: row.objectName + "-switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: row.checked
        enabled: row.enabled
        activeFocusOnTab: true
        Accessible.name: row.text
        onToggled: row.toggled(toggle.checked)
    }
}
