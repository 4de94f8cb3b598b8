import QtQuick
import Orvane.Design
import Orvane.Widgets

// The round icon button for back, close and toolbar actions.
Pressable {
    id: root
    property string icon: ""
    property bool filled: false
    property real diameter: 40
    property bool dot: false

    width: diameter
    height: diameter
    implicitWidth: diameter
    implicitHeight: diameter
    shape: "circle"
    pressedScale: 0.92

    RoundRect {
        anchors.fill: parent
        radius: width / 2
        color: root.filled ? Tokens.palette.inverse : Tokens.palette.card
        border.width: 1
        border.color: root.filled ? Tokens.palette.inverse : Tokens.palette.divider
        Behavior on color {
            ColorAnimation {
                duration: 180
            }
        }
        KitIcon {
            readonly property point nudge: KitRules.opticalIconOffset(root.icon)
            x: (parent.width - width) / 2 + nudge.x
            y: (parent.height - height) / 2 + nudge.y
            width: root.diameter * 0.45
            height: width
            size: width
            name: root.icon
            color: root.filled ? Tokens.palette.onInverse : Tokens.palette.textPrimary
        }
    }
    RoundRect {
        visible: root.dot
        width: 9
        height: 9
        radius: 4.5
        x: parent.width - width - 2
        y: 2
        color: Tokens.palette.accent
        border.width: 1.5
        border.color: Tokens.palette.background
    }
    OrvaneToolTip {
        target: root
        text: root.label
    }
}
