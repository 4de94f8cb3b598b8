pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Tasks

// 活动记录: one task's activity, newest first, under a header per local day.
Item {
    id: page
    objectName: "TaskTimelinePage"
    required property string taskId
    property string taskTitle: ""
    signal back()

    TaskTimelinePageHandle { id: handle; key: page.taskId }
    // The body exists while the controller does. A Repeater, not a Loader:
    // Qt 6.4's Loader makes its item in a context of its own, where a bound
    // component refuses to be instantiated.
    Repeater {
        model: handle.controller ? 1 : 0
        delegate: TaskTimelinePageBody {
            anchors.fill: parent
            controller: handle.controller
            taskTitle: page.taskTitle
            onBack: page.back()
        }
    }
}
