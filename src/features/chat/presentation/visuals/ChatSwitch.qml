import QtQuick
import Orvane.Design

// The chat's small switch, display only: a 38 × 22 track in the accent (on)
// or the border colour (off) with a white knob at its end; dimmed when not
// enabled.
Item {
    id: chatSwitch
    property bool value: false

    implicitWidth: 38
    implicitHeight: 22
    opacity: chatSwitch.enabled ? 1 : 0.52
    Behavior on opacity {
        NumberAnimation { duration: 160 }
    }
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: chatSwitch.value

    RoundRect {
        anchors.fill: parent
        radius: 11
        color: chatSwitch.value ? Tokens.palette.accent : Tokens.palette.border
        Behavior on color {
            ColorAnimation { duration: 160 }
        }
        RoundRect {
            objectName: "chat-switch-knob"
            y: 2
            x: chatSwitch.value ? parent.width - width - 2 : 2
            width: 18
            height: 18
            radius: 9
            color: "white"
            Behavior on x {
                NumberAnimation { duration: 160; easing.type: Easing.OutCubic }
            }
        }
    }
}
