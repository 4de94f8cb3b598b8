pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell
import Orvane.Tasks

// A task's detail in the shell: while it is shown it is the open task's
// detail, and its share action opens the share sheet over it. After a
// finished completion the receipt wallet of the task's space takes its place.
TaskDetailPage {
    id: detailPage

    readonly property HomeShellController home: homeHandle.controller
    property HomeShellHandle homeHandle: HomeShellHandle {}
    property Connections completion: Connections {
        target: detailPage.actions
        function onWalletRequested(orvaneId: string) {
            detailPage.home.replaceWithWallet(detailPage, orvaneId)
        }
    }

    property ActiveTaskDetailTracker tracker: ActiveTaskDetailTracker {
        taskId: detailPage.taskId
        route: detailPage.route
    }
    property ShareTaskSheetComponent shareSheet: ShareTaskSheetComponent {}
    property OrvaneBottomSheet shareRequest: OrvaneBottomSheet {
        ModalProperty { id: shareTask; name: "taskId" }
        ModalProperty { id: shareSpace; name: "orvaneId" }
        ModalProperty { id: shareSpaceName; name: "orvaneName" }
    }
    property Connections sharing: Connections {
        target: detailPage.controller
        function onShareRequested(taskId: string, orvaneId: string, spaceName: string) {
            detailPage.showShareSheet(taskId, orvaneId, spaceName)
        }
    }
    function showShareSheet(taskId: string, orvaneId: string, spaceName: string) {
        shareTask.value = taskId
        shareSpace.value = orvaneId
        shareSpaceName.value = spaceName ? spaceName : "岚驿"
        detailPage.shareRequest.content = detailPage.shareSheet.component
        detailPage.shareRequest.open(detailPage)
    }
}
