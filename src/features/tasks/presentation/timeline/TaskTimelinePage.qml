pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// 活动记录: one task's activity, newest first, under a header per local day.
Item {
    id: page
    objectName: "TaskTimelinePage"
    required property string taskId
    property string taskTitle: ""
    signal back()

    TaskTimelinePageHandle { id: handle; key: page.taskId }
    // The body exists while the controller does.
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        TaskTimelinePageBody {
            controller: handle.controller
            taskTitle: page.taskTitle
            onBack: page.back()
        }
    }
}
