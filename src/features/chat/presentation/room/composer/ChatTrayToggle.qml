import QtQuick
import Orvane.Design
import Orvane.Widgets

// The "+" of the input row: opens and closes the composer tray; turned into
// an "×" while open, a spinner while a pick is being prepared.
Pressable {
    id: root
    property bool open: false
    property bool busy: false

    objectName: "chat-plus"
    width: 44
    height: 44
    shape: "circle"
    pressedScale: 0.86
    label: root.open ? "收起" : "引用任务、图片"
    tappable: !(root.busy)

    RoundRect {
        width: 44
        height: 44
        radius: 22
        color: root.open ? Tokens.palette.accent : Tokens.palette.fill
        Behavior on color {
            ColorAnimation {
                duration: 260
                easing.type: Easing.OutCubic
            }
        }
        KitIcon {
            visible: !root.busy
            anchors.centerIn: parent
            width: 24
            height: 24
            name: "plus"
            color: root.open ? "white" : Tokens.palette.textSecondary
            rotation: root.open ? 45 : 0
            Behavior on rotation {
                NumberAnimation {
                    duration: 340
                    easing.type: Easing.OutBack
                }
            }
        }
        KitSpinner {
            visible: root.busy
            anchors.centerIn: parent
            width: 20
            height: 20
            stroke: 1.6
            color: Tokens.palette.accent
        }
    }
}
