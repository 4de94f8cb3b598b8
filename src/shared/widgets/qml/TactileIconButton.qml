import QtQuick
import Orvane.Design
import Orvane.Widgets

// A circular icon button: the icon at 38 % while disabled.
Pressable {
    id: root
    property string icon: ""
    property color iconColor: Tokens.palette.textPrimary
    property real size: 38
    property real iconSize: size * 0.5
    property bool haptic: true

    width: size
    height: size
    shape: "circle"
    pressedScale: 0.9
    Accessible.name: root.label
    Accessible.ignored: false
    tapHaptic: root.haptic ? "selection" : ""

    KitIcon {
        anchors.centerIn: parent
        name: root.icon
        size: root.iconSize
        color: root.iconColor
        opacity: root.enabled ? 1 : 0.38
    }
    OrvaneToolTip {
        target: root
        text: root.label
    }
}
