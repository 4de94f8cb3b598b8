import QtQuick
import Orvane.Design
import Orvane.Widgets

// Copies a short text and shows a check mark for 1600 ms.
Item {
    id: root
    property string text: ""
    property string label: "复制"
    property real size: 32

    width: size
    height: size
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: feedback.copied ? "已复制" : label
    Accessible.onPressAction: feedback.copy(root.text)
    Keys.onSpacePressed: feedback.copy(root.text)
    Keys.onReturnPressed: feedback.copy(root.text)

    CopyFeedback {
        id: feedback
    }
    RoundRect {
        anchors.fill: parent
        radius: width / 2
        color: Tokens.palette.textPrimary
        opacity: mouse.pressed ? 0.10 : (mouse.containsMouse ? 0.05 : 0)
        border.width: root.activeFocus ? 1 : 0
        border.color: Tokens.palette.accent
    }
    KitIcon {
        id: icon
        anchors.centerIn: parent
        size: 18
        name: feedback.copied ? "check" : "copy"
        color: feedback.copied ? Tokens.palette.success : Tokens.palette.textTertiary
        onNameChanged: appear.restart()
        ParallelAnimation {
            id: appear
            NumberAnimation {
                target: icon
                property: "opacity"
                from: 0
                to: 1
                duration: 180
            }
            NumberAnimation {
                target: icon
                property: "scale"
                from: 0.6
                to: 1
                duration: 180
            }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: feedback.copy(root.text)
    }
    OrvaneToolTip {
        target: root
        text: root.label
    }
}
