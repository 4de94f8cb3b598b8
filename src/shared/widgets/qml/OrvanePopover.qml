import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Orvane.Design
import Orvane.Widgets

// The kit's popover: a card over a dimmed window, centred on the item it is
// declared in (`parent: Overlay.overlay` centres it in the window) unless
// placed, with keyboard focus inside while it is open. Escape or a tap outside closes it (`dismissible: false` keeps it
// open until the content closes it). Content goes inside as children:
//   OrvanePopover { id: picker; width: 300; Column { … } }   picker.open()
Basic.Popup {
    id: root
    property bool dismissible: true
    property real radius: 18

    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 20
    // Escape and a press outside (Popup.CloseOnEscape | Popup.CloseOnPressOutside, which
    // Qt 6.4 does not compile as a bitwise or).
    closePolicy: root.dismissible ? 0x11 : Basic.Popup.NoAutoClose
    background: RoundRect {
        radius: root.radius
        color: Tokens.palette.elevated
        border.color: Tokens.palette.divider
    }
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, Tokens.isDark ? 0.38 : 0.22)
    }
    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 160
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "scale"
            from: 0.96
            to: 1
            duration: 200
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: 120
        }
    }
}
