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
    Repeater {
        model: page.controller ? 1 : 0
        delegate: TaskEditPageBody {
            width: page.width
            height: page.height
            controller: page.controller
        }
    }
}
