pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// 回收站: the voided and deleted tasks of one space, when each is purged,
// and restoring the deleted ones.
Item {
    id: page
    objectName: "TaskRecycleBinPage"
    required property string orvaneId
    // A voided task opens in the task detail (the shell pushes it).
    signal openTask(string taskId)
    signal back()

    TaskRecycleBinHandle { id: handle; key: page.orvaneId }
    // The body exists while the controller does.
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        TaskRecycleBinPageBody {
            controller: handle.controller
            onOpenTask: taskId => page.openTask(taskId)
            onBack: page.back()
        }
    }
}
