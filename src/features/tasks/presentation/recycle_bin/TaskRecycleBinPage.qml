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
    // Not a bound component: Qt 6.4's Loader creates its item in a context of
    // its own, where a bound component refuses to be instantiated.
    Loader {
        anchors.fill: parent
        active: handle.controller !== null
        sourceComponent: Component {
            TaskRecycleBinPageBody {
                controller: handle.controller
                onOpenTask: taskId => page.openTask(taskId)
                onBack: page.back()
            }
        }
    }
}
