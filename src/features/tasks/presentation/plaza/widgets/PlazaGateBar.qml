pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design

// The gate bar of a plaza card: one segment per gate (preconditions, actions,
// the final confirmation), widths in proportion to their sizes.
Item {
    id: bar
    // [{ weight, fill }] in gate order.
    property var segments: []
    property color fillColor: Tokens.palette.accent
    implicitHeight: 4

    readonly property real totalWeight: {
        let sum = 0
        for (let i = 0; i < bar.segments.length; ++i)
            sum += bar.segments[i].weight
        return sum > 0 ? sum : 1
    }

    Row {
        anchors.fill: parent
        spacing: 4
        Repeater {
            model: bar.segments
            delegate: Rectangle {
                id: segment
                required property var modelData
                width: Math.max(0, (bar.width - 4 * (bar.segments.length - 1)) * segment.modelData.weight / bar.totalWeight)
                height: 4
                radius: 2
                color: Tokens.palette.fill
                Rectangle {
                    height: parent.height
                    radius: 2
                    color: bar.fillColor
                    width: parent.width * Math.max(0, Math.min(1, segment.modelData.fill))
                    Behavior on width { NumberAnimation { duration: 340; easing.type: Easing.OutCubic } }
                }
            }
        }
    }
}
