pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Tasks

// The finished tasks of one space (已完成), 30 to a page.
Item {
    id: page
    objectName: "TaskArchivePage"
    required property string orvaneId
    signal openTask(string taskId)
    signal back()

    TaskArchiveHandle { id: handle; key: page.orvaneId }
    // The body exists while the controller does. A Repeater, not a Loader:
    // Qt 6.4's Loader makes its item in a context of its own, where a bound
    // component refuses to be instantiated.
    Repeater {
        model: handle.controller ? 1 : 0
        delegate: TaskArchivePageBody {
            anchors.fill: parent
            controller: handle.controller
            onOpenTask: taskId => page.openTask(taskId)
            onBack: page.back()
        }
    }
}
