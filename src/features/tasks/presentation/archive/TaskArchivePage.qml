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
    // Not a bound component: Qt 6.4's Loader creates its item in a context of
    // its own, where a bound component refuses to be instantiated.
    Loader {
        anchors.fill: parent
        active: handle.controller !== null
        sourceComponent: Component {
            TaskArchivePageBody {
                controller: handle.controller
                onOpenTask: taskId => page.openTask(taskId)
                onBack: page.back()
            }
        }
    }
}
