import QtQuick
import Orvane.Design
import Orvane.Widgets

// A round icon button of the dark bars; its tooltip is its accessible name.
// Without an action (`enabled: false`) it is dimmed and takes no taps.
Pressable {
    id: round
    property string icon: ""
    property string tooltip: ""

    label: round.tooltip
    shape: "circle"
    pressedScale: 0.99
    implicitWidth: 36
    implicitHeight: 36

    RoundRect {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.1)
        KitIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: round.icon
            color: round.enabled ? "white" : Qt.rgba(1, 1, 1, 0.3)
        }
    }
    OrvaneToolTip {
        target: round
        text: round.tooltip
    }
}
