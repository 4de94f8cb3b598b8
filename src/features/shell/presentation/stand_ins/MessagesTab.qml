pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the messages tab until its own part lands: its three segments.
StandInPage {
    id: page
    objectName: "MessagesTab"
    property int segment: 0
    signal segmentPicked(int segment)
    pushed: false
    title: "信笺"
    Row {
        spacing: 8
        Repeater {
            model: 3
            delegate: StandInAction {
                required property int index
                objectName: "segment-" + index
                text: index === 0 ? "会话" : index === 1 ? "通知" : "好友"
                selected: index === page.segment
                onActivated: page.segmentPicked(index)
            }
        }
    }
}
