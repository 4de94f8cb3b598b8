import QtQuick
import Orvane.Design
import Orvane.Widgets

// The 44 px send circle: accent and upright while enabled, neutral, smaller
// and turned back by an eighth while disabled.
Pressable {
    id: root
    property bool sendEnabled: false

    objectName: "chat-send"
    width: 44
    height: 44
    shape: "circle"
    pressedScale: 0.86
    label: "发送"
    enabled: root.sendEnabled
    Accessible.name: "发送"

    Item {
        id: face
        width: 44
        height: 44
        // Enabling springs up; disabling eases out, both over 340 ms.
        states: State {
            name: "off"
            when: !root.sendEnabled
            PropertyChanges {
                target: face
                scale: 0.86
                rotation: -45
            }
        }
        transitions: [
            Transition {
                from: "off"
                to: ""
                NumberAnimation {
                    properties: "scale,rotation"
                    duration: 340
                    easing: SpringEasing.pop
                }
            },
            Transition {
                from: ""
                to: "off"
                NumberAnimation {
                    properties: "scale,rotation"
                    duration: 340
                    easing.type: Easing.OutCubic
                }
            }
        ]
        RoundRect {
            visible: root.sendEnabled
            anchors.fill: parent
            anchors.topMargin: 4
            radius: 22
            color: Tokens.palette.accent
            opacity: 0.32
        }
        RoundRect {
            anchors.fill: parent
            radius: 22
            color: root.sendEnabled ? Tokens.palette.accent : Tokens.palette.fill
            Behavior on color {
                ColorAnimation {
                    duration: 260
                    easing.type: Easing.OutCubic
                }
            }
        }
        KitIcon {
            readonly property point nudge: KitRules.opticalIconOffset("send")
            width: 18
            height: 18
            x: (parent.width - width) / 2 + nudge.x
            y: (parent.height - height) / 2 + nudge.y
            name: "send"
            color: root.sendEnabled ? "white" : Tokens.palette.textTertiary
        }
    }
}
