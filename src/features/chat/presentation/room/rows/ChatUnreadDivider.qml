import QtQuick
import Orvane.Design
import Orvane.Widgets

// The line above the first unread message: "以下是新消息" in a pill between
// two lines that fade in towards it.
Item {
    id: root
    readonly property color accent: Tokens.palette.accent
    readonly property real lineAlpha: Tokens.isDark ? 0.42 : 0.5
    readonly property font labelFont: Tokens.labelFont(11.5, 700)
    implicitHeight: 4 + pill.height + 2
    Accessible.role: Accessible.StaticText
    Accessible.name: "以下是新消息"

    Rectangle {
        objectName: "unread-divider-line-left"
        anchors.verticalCenter: pill.verticalCenter
        x: 0
        width: Math.max(0, pill.x - 8)
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.lineAlpha)
            }
        }
    }
    RoundRect {
        id: pill
        objectName: "unread-divider-pill"
        y: 4
        anchors.horizontalCenter: parent.horizontalCenter
        width: label.implicitWidth + 20
        height: label.implicitHeight + 6
        radius: height / 2
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Tokens.isDark ? 0.18 : 0.1)
        border.width: 0.8
        border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.32)
        KitText {
            id: label
            anchors.centerIn: parent
            text: "以下是新消息"
            color: root.accent
            font.family: root.labelFont.family
            font.pointSize: root.labelFont.pointSize
            font.weight: root.labelFont.weight
            font.letterSpacing: 0.4
        }
    }
    Rectangle {
        objectName: "unread-divider-line-right"
        anchors.verticalCenter: pill.verticalCenter
        x: pill.x + pill.width + 8
        width: Math.max(0, root.width - x)
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.lineAlpha)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0)
            }
        }
    }
}
