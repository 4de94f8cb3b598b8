import QtQuick
import Orvane.Design
import Orvane.Widgets

// Stands in for the messages tab until its own part lands: its three segments.
StandInPage {
    id: page
    objectName: "MessagesTab"
    property int segment: 0
    signal segmentPicked(int segment)
    title: "信笺"
    VurireSegmentedTray {
        width: parent.width
        items: [
            { key: "segment-0", label: "会话", selected: page.segment === 0, tapAction: function () { page.segmentPicked(0) } },
            { key: "segment-1", label: "通知", selected: page.segment === 1, tapAction: function () { page.segmentPicked(1) } },
            { key: "segment-2", label: "好友", selected: page.segment === 2, tapAction: function () { page.segmentPicked(2) } }
        ]
    }
}
