pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// One task, as routes and tests open it: the page follows the task's detail
// controller (TaskDetailPageBody draws it) for as long as it is open. The kit's
// page host builds the body once the controller is there.
Item {
    id: page
    objectName: "TaskDetailPage"

    required property string taskId
    property OrvaneRoute route: null
    readonly property TaskDetailController controller: handle.controller
    // The body's dialogs and routes, and the whole page's height (for a window
    // grown to show all of it), as the body reports them.
    property DetailActions actions: null
    property real contentHeight: 0
    // The page's own width, not the window's, decides between one and two columns.
    readonly property bool wide: page.width >= 1024

    // The edit page closed: reload loudly.
    function editClosed() {
        if (page.controller)
            page.controller.reloadLoudly()
    }

    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        TaskDetailPageBody {
            id: built
            controller: page.controller
            canGoBack: page.route ? true : false
            onContentHeightChanged: page.contentHeight = built.contentHeight
            Component.onCompleted: {
                page.actions = built.actions
                page.contentHeight = built.contentHeight
            }
            Component.onDestruction: page.actions = null
        }
    }
    // Declared after the body's host: when the page goes, the body and its
    // item cards go first, and only then the controller they draw (an item
    // card whose controller went first would read null).
    TaskDetailHandle {
        id: handle
        key: page.taskId
    }
}
