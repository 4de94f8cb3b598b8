import QtQuick
import Orvane.Shell
import Orvane.Tasks

// A task's detail opened from a banner above the shell: while it is on top,
// it is the detail a banner of the same task leaves alone. After a finished
// completion the receipt wallet of the task's space takes its place.
TaskDetailPage {
    id: detailPage
    property ActiveTaskDetailTracker tracker: ActiveTaskDetailTracker {
        taskId: detailPage.taskId
        route: detailPage.route
    }
    property HomeShellHandle homeHandle: HomeShellHandle {}
    property Connections completion: Connections {
        target: detailPage.actions
        function onWalletRequested(orvaneId: string) {
            detailPage.homeHandle.controller.replaceWithWallet(detailPage, orvaneId)
        }
    }
}
