import QtQuick
import Orvane.Design
import Orvane.Widgets

// A small action inside a text or a card.
Pressable {
    id: root
    property string icon: ""
    property string text: ""
    property color tone: Tokens.palette.accent

    readonly property color shown: enabled ? tone : Tokens.palette.textTertiary

    label: text
    shape: "stadium"
    pressedScale: 0.95
    height: 32
    implicitHeight: 32
    implicitWidth: row.implicitWidth + 22
    width: implicitWidth

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.shown.r, root.shown.g, root.shown.b, 0.10)
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            KitIcon {
                name: root.icon
                size: 16
                color: root.shown
                anchors.verticalCenter: parent.verticalCenter
            }
            KitText {
                text: root.text
                color: root.shown
                font: Tokens.labelFont(13, 600)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
