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
    // Not a bound component: Qt 6.4's Loader creates its item in a context of
    // its own, where a bound component refuses to be instantiated.
    Loader {
        anchors.fill: parent
        active: handle.controller !== null
        sourceComponent: Component {
            TaskTimelinePageBody {
                controller: handle.controller
                taskTitle: page.taskTitle
                onBack: page.back()
            }
        }
    }
}
