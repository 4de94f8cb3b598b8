import QtQuick
import Orvane.Design

// One segment of the gate bar: the muted track and its fill (0..1).
RoundRect {
    id: segment
    property real fill: 0
    property color fillColor: Tokens.palette.accent
    height: 4
    radius: 2
    color: Tokens.palette.fill
    RoundRect {
        height: parent.height
        radius: 2
        color: segment.fillColor
        width: segment.width * Math.max(0, Math.min(1, segment.fill))
        Behavior on width { NumberAnimation { duration: 340; easing.type: Easing.OutCubic } }
    }
}
