import QtQuick
import Orvane.Design

// A picture of a switch at a row's trailing end; the row takes the taps.
RoundRect {
    id: root
    property bool value: false
    property bool interactive: true

    implicitWidth: 42
    implicitHeight: 24
    width: 42
    height: 24
    radius: 12
    opacity: root.interactive ? 1 : 0.5
    color: root.value ? Tokens.palette.success : Tokens.palette.muted
    Accessible.ignored: true
    Behavior on color {
        ColorAnimation {
            duration: 160
        }
    }
    RoundRect {
        width: 20
        height: 20
        radius: 10
        y: 2
        x: root.value ? root.width - width - 2 : 2
        color: "white"
        Behavior on x {
            NumberAnimation {
                duration: 160
                easing.type: Easing.OutCubic
            }
        }
    }
}
