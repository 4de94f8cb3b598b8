import QtQuick
import Orvane.Widgets
import Orvane.Shell

// Placed inside a task detail page: while the page is shown, its task is the
// open task detail that banners for the same task respect. Follows a change
// of the page's task and leaves when the page is popped or destroyed.
QtObject {
    id: tracker
    property string taskId: ""
    property OrvaneRoute route: null
    property int token: 0

    function untrack() {
        if (tracker.token > 0)
            ActiveTaskDetail.leave(tracker.token)
        tracker.token = 0
    }
    function track() {
        tracker.untrack()
        tracker.token = tracker.taskId !== "" ? ActiveTaskDetail.enter(tracker.taskId) : 0
    }
    onTaskIdChanged: track()
    Component.onCompleted: track()
    Component.onDestruction: tracker.untrack()

    // Gone from its navigator's stack as soon as it is popped.
    property Connections popped: Connections {
        target: tracker.route
        function onPopped() { tracker.untrack() }
    }
}
