pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The 任务 tab's master page: the tasks of the current space or the user's
// own across spaces, in sections, filtered, sorted and searched.
Item {
    id: page
    objectName: "TaskPlazaPage"

    // The selection key open in the wide detail pane ("task:<id>"), from the shell.
    property string selectedKey: ""
    // Room below the last row for a bar floating over the page (the shell's bottom bar).
    property real bottomInset: 0
    // The completed entry opens even without a space (the receipt wallet of direct tasks).
    property bool completedWithoutSpace: false
    signal openTask(string taskId)
    signal openOrvanes()
    signal publishTask()
    // The archive of finished tasks; the shell opens TaskArchivePage in the detail pane.
    signal openCompleted(string orvaneId, bool manager)
    signal openRecycleBin(string orvaneId)
    signal openSchedules(string orvaneId)
    signal scanTicket()

    TaskPlazaHandle { id: handle }
    // The body exists while the controller does.
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        TaskPlazaPageBody {
            controller: handle.controller
            selectedKey: page.selectedKey
            bottomInset: page.bottomInset
            completedWithoutSpace: page.completedWithoutSpace
            onOpenTask: taskId => page.openTask(taskId)
            onOpenOrvanes: page.openOrvanes()
            onPublishTask: page.publishTask()
            onOpenCompleted: (orvaneId, manager) => page.openCompleted(orvaneId, manager)
            onOpenRecycleBin: orvaneId => page.openRecycleBin(orvaneId)
            onOpenSchedules: orvaneId => page.openSchedules(orvaneId)
            onScanTicket: page.scanTicket()
        }
    }
}
