import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// One task, as routes and tests open it: the page follows the task's detail
// controller (TaskDetailPageBody draws it) for as long as it is open.
Item {
    id: page
    objectName: "TaskDetailPage"

    required property string taskId
    property OrvaneRoute route: null
    readonly property TaskDetailController controller: handle.controller
    readonly property TaskDetailPageBody body: loader.item as TaskDetailPageBody
    readonly property DetailActions actions: page.body ? page.body.actions : null
    // The whole page's height, for a window grown to show all of it.
    readonly property real contentHeight: page.body ? page.body.contentHeight : 0
    readonly property bool wide: page.body ? page.body.wide : false

    // The edit page closed: reload loudly.
    function editClosed() {
        if (page.controller)
            page.controller.reloadLoudly()
    }

    TaskDetailHandle {
        id: handle
        key: page.taskId
    }
    Loader {
        id: loader
        anchors.fill: parent
        active: handle.controller !== null
        sourceComponent: Component {
            TaskDetailPageBody {
                controller: handle.controller
                canGoBack: page.route !== null
            }
        }
    }
}
