import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// The detail page's dialogs, navigation and hand-offs: the confirmation
// dialogs of the actions section, the audit result, closing after a delete,
// the completion moment, and the routes other parts of the client open
// (timeline, edit, share sheet, receipt wallet), announced by the signals
// below; an item's revisions open here as a bottom sheet.
Item {
    id: actions
    required property TaskDetailController controller
    // The item whose window and navigator carry the dialogs.
    property Item context: parent
    DetailDialogComponents {
        id: dialogs
    }

    signal timelineRequested(string taskId, string taskTitle)
    signal editRequested(string taskId)
    signal shareRequested(string taskId, string orvaneId, string spaceName)
    // After a finished completion moment: the receipt wallet replaces the page.
    signal walletRequested(string orvaneId)

    // The timeline opens over the page on its navigator; the signal tells
    // whoever else follows the page.
    function openTimeline() {
        actions.timelineRequested(actions.controller.taskId, actions.controller.title)
        timelineRoute.push(actions.context)
    }
    OrvanePush {
        id: timelineRoute
        pageComponent: timelinePage
        name: "task-timeline"
        ModalProperty { name: "taskId"; value: actions.controller.taskId }
        ModalProperty { name: "taskTitle"; value: actions.controller.title }
    }
    Component {
        id: timelinePage
        TaskTimelinePage {
            id: timeline
            onBack: {
                if (OrvaneModals.navigatorOf(timeline))
                    OrvaneModals.navigatorOf(timeline).maybePop()
            }
        }
    }
    // The edit page opens over the page; the task reloads once it closes.
    function openEdit() {
        if (!actions.controller.online)
            return
        actions.editRequested(actions.controller.taskId)
        editRoute.push(actions.context)
    }
    OrvanePush {
        id: editRoute
        pageComponent: editPage
        name: "task-edit"
        ModalProperty { name: "taskId"; value: actions.controller.taskId }
        onClosed: actions.controller.refreshQuietly()
    }
    Component {
        id: editPage
        TaskEditPage {}
    }
    function openRevisions(itemId: string, itemTitle: string) {
        revisionsItem.value = itemId
        revisionsTitle.value = itemTitle
        revisionsSheet.open(actions.context)
    }
    OrvaneBottomSheet {
        id: revisionsSheet
        content: dialogs.revisions
        ModalProperty { name: "taskId"; value: actions.controller.taskId }
        ModalProperty { id: revisionsItem; name: "itemId" }
        ModalProperty { id: revisionsTitle; name: "itemTitle" }
    }
    function pop() {
        if (OrvaneModals.navigatorOf(actions.context))
            OrvaneModals.navigatorOf(actions.context).maybePop()
    }
    function askClearUrgent() {
        clearUrgentDialog.open(actions.context)
    }
    OrvaneDialog {
        id: clearUrgentDialog
        title: "取消紧急"
        subtitle: "仅移除紧急标记，任务继续执行。"
        maxWidth: 440
        ModalEntry { label: "返回"; value: false; variant: "ghost" }
        ModalEntry { label: "确认取消"; value: true; variant: "primary" }
        onConfirmed: actions.controller.clearUrgent()
    }
    function askVoid() {
        voidOnline.value = actions.controller.online
        voidDialog.open(actions.context)
    }
    OrvaneDialog {
        id: voidDialog
        title: "作废任务"
        subtitle: "作废后不可恢复并通知成员，附件保留 3 天。"
        maxWidth: 460
        content: dialogs.voidForm
        ModalProperty { id: voidOnline; name: "online" }
        // The form closes with the reason it was given.
        onDecided: (reason) => actions.controller.voidTask(reason)
    }
    function askDelete() {
        deleteDialog.open(actions.context)
    }
    OrvaneDialog {
        id: deleteDialog
        title: "删除任务"
        subtitle: "移入回收站，30 天内可恢复，附件保留 3 天。"
        maxWidth: 460
        ModalEntry { label: "返回"; value: false; variant: "ghost" }
        ModalEntry { label: "删除"; value: true; variant: "danger" }
        onConfirmed: actions.controller.deleteTask()
    }
    OrvaneDialog {
        id: auditDialog
        maxWidth: 520
        content: dialogs.auditResult
        ModalProperty { name: "controller"; value: actions.controller }
        ModalProperty { id: auditPath; name: "path" }
        ModalProperty { id: auditBytes; name: "byteCount" }
        ModalEntry { label: "关闭"; value: true; variant: "primary" }
        onClosed: actions.controller.auditDialogClosed()
    }

    Connections {
        target: actions.controller
        function onShareRequested(taskId: string, orvaneId: string, spaceName: string) {
            actions.shareRequested(taskId, orvaneId, spaceName)
        }
        function onCloseRequested() { actions.pop() }
        function onCompletionMoment() { actions.controller.playCompletionMoment(actions.context) }
        function onCompletionMomentEnded(scene: int) {
            if (scene === TaskDetailController.NotPlayed)
                ConfettiBurst.fire(actions.context)
            else if (scene === TaskDetailController.Finished)
                actions.walletRequested(actions.controller.walletSpaceId())
        }
        function onAuditExported(path: string, byteCount: real, fallback: bool, title: string, subtitle: string) {
            auditDialog.title = title
            auditDialog.subtitle = subtitle
            auditPath.value = path
            auditBytes.value = byteCount
            auditDialog.open(actions.context)
        }
    }
}
