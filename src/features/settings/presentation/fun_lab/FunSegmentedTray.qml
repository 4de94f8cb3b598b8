pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// A row of equal segments 3 px apart in a grey tray; a tap, Space or Return
// on a segment emits activated() with its id.
ContinuousRect {
    id: root
    property alias model: segmentRepeater.model
    property string accessibleName: ""
    signal activated(string id)

    implicitHeight: 42
    radius: 12
    color: Tokens.palette.fill
    Accessible.role: Accessible.PageTabList
    Accessible.name: root.accessibleName

    Row {
        id: segments
        x: 3
        y: 3
        spacing: 3
        readonly property int count: segmentRepeater.count
        readonly property real segmentWidth: segments.count > 0
                                             ? (root.width - 6 - 3 * (segments.count - 1)) / segments.count : 0
        Repeater {
            id: segmentRepeater
            delegate: FunSegment {
                id: cell
                required property funSegmentRow row
                width: segments.segmentWidth
                segment: cell.row
                onTapped: root.activated(cell.row.id)
            }
        }
    }
}
