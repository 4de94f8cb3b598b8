pragma ComponentBehavior: Bound

import QtQuick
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
    // The body exists while the controller does. A Repeater, not a Loader:
    // Qt 6.4's Loader makes its item in a context of its own, where a bound
    // component refuses to be instantiated.
    Repeater {
        model: handle.controller ? 1 : 0
        delegate: TaskRecycleBinPageBody {
            anchors.fill: parent
            controller: handle.controller
            onOpenTask: taskId => page.openTask(taskId)
            onBack: page.back()
        }
    }
}
