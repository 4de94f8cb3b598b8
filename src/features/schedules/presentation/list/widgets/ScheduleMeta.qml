import QtQuick
import Orvane.Design
import Orvane.Widgets

// A chip of the schedule card: an icon and a short text in one colour.
Row {
    id: root
    property string icon: ""
    property string text: ""
    property color tint: Tokens.palette.textTertiary
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    KitIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 14
        color: root.tint
    }
    KitText {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: root.tint
        font: Tokens.labelFont(12.5, 500)
    }
}
