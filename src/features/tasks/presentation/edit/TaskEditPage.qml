pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// Changes a published task, as routes and tests open it: the page holds the
// task's edit controller and builds its body (TaskEditPageBody) once the
// controller is there.
Item {
    id: page
    objectName: "TaskEditPage"
    property string taskId: ""

    readonly property TaskEditController controller: handle.controller

    TaskEditHandle {
        id: handle
        key: page.taskId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        TaskEditPageBody {
            controller: page.controller
        }
    }
}
