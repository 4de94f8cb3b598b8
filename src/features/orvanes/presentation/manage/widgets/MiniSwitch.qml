import QtQuick
import Orvane.Design

// A picture of a switch; the row that holds it takes the taps.
RoundRect {
    id: root
    property bool value: false
    property bool interactive: true

    implicitWidth: 38
    implicitHeight: 22
    width: 38
    height: 22
    radius: 11
    color: root.value ? Tokens.palette.success : Tokens.palette.muted
    Behavior on color {
        ColorAnimation {
            duration: 160
        }
    }
    Accessible.ignored: true

    RoundRect {
        width: 18
        height: 18
        radius: 9
        y: 2
        x: root.value ? root.width - width - 2 : 2
        color: root.interactive ? "white" : Tokens.palette.textTertiary
        Behavior on x {
            NumberAnimation {
                duration: 160
                easing.type: Easing.OutCubic
            }
        }
    }
}
