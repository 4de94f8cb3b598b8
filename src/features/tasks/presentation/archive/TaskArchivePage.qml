pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The finished tasks of one space (已完成), 30 to a page.
Item {
    id: page
    objectName: "TaskArchivePage"
    required property string orvaneId
    signal openTask(string taskId)
    signal back()

    TaskArchiveHandle { id: handle; key: page.orvaneId }
    // The body exists while the controller does.
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        TaskArchivePageBody {
            controller: handle.controller
            onOpenTask: taskId => page.openTask(taskId)
            onBack: page.back()
        }
    }
}
