import QtQuick
import Orvane.Design
import Orvane.Widgets

// The soft secondary button: a pill in `fill` (or the tint at 12 %).
Pressable {
    id: root
    property string text: ""
    property string icon: ""
    property color tint: "transparent"
    property real buttonHeight: 40
    property bool expand: false

    readonly property bool hasTint: tint.a > 0
    readonly property color contentColor: hasTint ? tint : Tokens.palette.textPrimary

    label: text
    shape: "stadium"
    pressedScale: 0.96
    height: buttonHeight
    implicitHeight: buttonHeight
    implicitWidth: row.implicitWidth + 28
    width: expand && parent ? parent.width : implicitWidth
    opacity: enabled ? 1 : 0.4
    Behavior on opacity {
        NumberAnimation {
            duration: 160
        }
    }

    RoundRect {
        anchors.fill: parent
        radius: height / 2
        color: root.hasTint ? Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.12) : Tokens.palette.fill
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            KitIcon {
                visible: root.icon !== ""
                name: root.icon
                size: 16
                color: root.contentColor
                anchors.verticalCenter: parent.verticalCenter
            }
            KitText {
                text: root.text
                color: root.contentColor
                font: Tokens.labelFont(13.5, 600)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
