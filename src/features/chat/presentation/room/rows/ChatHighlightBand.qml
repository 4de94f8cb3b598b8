pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The band behind the row the room has just jumped to: a rounded tint in the
// accent colour and a glowing bar at its left edge, both fading over 200 ms.
// It never takes pointer events.
Item {
    id: root
    property bool highlighted: false
    readonly property color accent: Tokens.palette.accent

    ContinuousRect {
        objectName: "highlight-band-fill"
        anchors.fill: parent
        radius: 14
        color: root.highlighted ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, Tokens.isDark ? 0.18 : 0.11)
                                : Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0)
        Behavior on color {
            ColorAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
    }
    Item {
        objectName: "highlight-band-bar"
        x: 2
        y: 4
        width: 3.5
        height: Math.max(0, root.height - 8)
        opacity: root.highlighted ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
        // The glow: widening translucent rounds (the software scene graph
        // has no blur).
        Repeater {
            model: 4
            RoundRect {
                required property int index
                readonly property real grow: (index + 1) * 2
                x: -grow
                y: -grow
                width: 3.5 + 2 * grow
                height: parent.height + 2 * grow
                radius: 2 + grow
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.45 / 5)
            }
        }
        RoundRect {
            anchors.fill: parent
            radius: 2
            color: root.accent
        }
    }
}
