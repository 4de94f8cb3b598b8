import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design

// The kit's on/off switch: a Switch (keyboard, accessibility, toggled) drawn
// in the palette's colours, green when on (or `activeColor`), with a focus ring.
Switch {
    id: root
    property color activeColor: Tokens.palette.success

    padding: 0
    spacing: 0
    implicitWidth: 44
    implicitHeight: 26
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.checked

    indicator: RoundRect {
        implicitWidth: 44
        implicitHeight: 26
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        radius: height / 2
        color: root.checked ? root.activeColor : Tokens.palette.muted
        opacity: root.enabled ? 1 : 0.5
        border.width: root.visualFocus ? 2 : 0
        border.color: Tokens.palette.accent
        Behavior on color {
            ColorAnimation {
                duration: 160
            }
        }

        RoundRect {
            width: 22
            height: 22
            radius: 11
            y: 2
            x: root.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x {
                NumberAnimation {
                    duration: 160
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
    contentItem: Item {}
}
