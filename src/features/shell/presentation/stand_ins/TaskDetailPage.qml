pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell

// Stands in for the page of the same name until its own part lands. While
// shown it is the open task detail that banners for the same task respect.
StandInPage {
    id: page
    objectName: "TaskDetailPage"
    property string taskId: ""
    property int detailToken: 0
    title: "任务详情"
    subtitle: taskId

    function untrack() {
        if (page.detailToken > 0)
            ActiveTaskDetail.leave(page.detailToken)
        page.detailToken = 0
    }
    function track() {
        page.untrack()
        page.detailToken = page.taskId !== "" ? ActiveTaskDetail.enter(page.taskId) : 0
    }
    onTaskIdChanged: track()
    Component.onCompleted: track()
    Component.onDestruction: page.untrack()
    // Gone from its navigator's stack as soon as it is popped.
    Connections {
        target: page.route
        function onPopped() { page.untrack() }
    }
}
