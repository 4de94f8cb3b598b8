pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// A row of `count` equal segments in a tray; the segments are its children
// (StickerSegment), each `width: bar.segmentWidth`.
RoundRect {
    id: bar
    default property alias segments: row.data
    property int count: 2
    property string accessibleName: ""
    readonly property real segmentWidth: (bar.width - 6 - 3 * (bar.count - 1)) / Math.max(1, bar.count)
    implicitHeight: 42
    radius: 12
    color: Tokens.palette.fill
    Accessible.role: Accessible.PageTabList
    Accessible.name: bar.accessibleName
    Row {
        id: row
        x: 3
        y: 3
        spacing: 3
    }
}
