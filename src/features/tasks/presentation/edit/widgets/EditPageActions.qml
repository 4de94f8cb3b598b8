import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The edit page's dialogs, sheets and navigation.
Item {
    id: root
    property TaskEditController controller: null
    // The item whose window and navigator carry the dialogs.
    property Item context: parent

    signal assigneesRequested()
    signal dependenciesRequested(string itemId)
    signal addRequested(int kind)
    signal editRequested(string itemId)
    signal deleteRequested(string itemId)
    signal popRequested()

    // One dialog at a time: the tap that closes a dialog never opens the next
    // one through a button under it.
    property bool dialogOpen: false
    // Cleared on the next turn of the event loop, after the closing tap is delivered.
    function settle() { settleLater.restart() }
    Timer {
        id: settleLater
        interval: 0
        onTriggered: root.dialogOpen = false
    }
    function openDialog(dialog: OrvaneDialog) {
        root.dialogOpen = dialog.open(root.context)
    }

    // The content editor, for a new item (`adding`) or an existing one
    // (`key` is its id).
    OrvaneDialog {
        id: contentDialog
        subtitle: "修改内容将生成新版本，旧确认随之失效。"
        maxWidth: 480
        content: contentEditor
        ModalProperty { name: "controller"; value: root.controller }
        ModalProperty { id: contentAdding; name: "adding" }
        ModalProperty { name: "scope"; value: root.controller ? root.controller.attachmentScope : "" }
        ModalProperty { id: contentNote; name: "note" }
        ModalProperty { id: contentTitle; name: "initialTitle" }
        ModalProperty { id: contentText; name: "initialText" }
        ModalProperty { id: contentAttachments; name: "initialAttachments" }
        onDecided: (answer) => {
            if (!answer || typeof answer.text !== "string" || !root.controller)
                return
            if (contentAdding.value === true)
                root.controller.addItem(contentDialog.tag, answer.title, answer.text, answer.attachmentIds)
            else
                root.controller.editItem(contentDialog.key, answer.title, answer.text, answer.attachmentIds)
        }
        onClosed: root.settle()
    }
    OrvaneDialog {
        id: deleteDialog
        title: "删除条目"
        subtitle: "删除后不可撤销，历史记录仍保留。"
        maxWidth: 440
        ModalEntry { label: "保留"; value: false; variant: "ghost" }
        ModalEntry { label: "删除"; value: true; variant: "danger" }
        onConfirmed: {
            if (root.controller)
                root.controller.deleteItem(deleteDialog.key)
        }
        onClosed: root.settle()
    }
    OrvaneBottomSheet {
        id: assigneeRequest
        content: assigneeSheet
        ModalProperty { name: "picker"; value: root.controller ? root.controller.assigneePicker : null }
    }
    OrvaneBottomSheet {
        id: dependencyRequest
        content: dependencySheet
        ModalProperty { name: "choice"; value: root.controller ? root.controller.dependencySheet : null }
    }

    onAssigneesRequested: {
        if (!root.controller || root.controller.busy || !root.controller.canChangeAssignees)
            return
        root.controller.openAssigneePicker()
        assigneeRequest.open(root.context)
    }
    onDependenciesRequested: function (itemId) {
        if (!root.controller || root.controller.busy)
            return
        root.controller.openDependencySheet(itemId)
        dependencyRequest.open(root.context)
    }
    onAddRequested: function (kind) {
        if (!root.controller || root.controller.busy || root.dialogOpen)
            return
        contentDialog.title = kind === 0 ? "新增前置条件" : "新增执行条目"
        contentDialog.tag = kind
        contentDialog.key = ""
        contentAdding.value = true
        contentNote.value = undefined
        contentTitle.value = undefined
        contentText.value = undefined
        contentAttachments.value = undefined
        root.openDialog(contentDialog)
    }
    onEditRequested: function (itemId) {
        if (!root.controller || root.controller.busy || root.dialogOpen)
            return
        const start = root.controller.contentEditorFor(itemId)
        if (!start.dialogTitle)
            return
        contentDialog.title = start.dialogTitle
        contentDialog.key = itemId
        contentAdding.value = false
        contentNote.value = start.note
        contentTitle.value = start.title
        contentText.value = start.text
        contentAttachments.value = start.attachments
        root.openDialog(contentDialog)
    }
    onDeleteRequested: function (itemId) {
        if (!root.controller || root.controller.busy || root.dialogOpen)
            return
        deleteDialog.message = root.controller.deleteQuestion(itemId)
        deleteDialog.key = itemId
        root.openDialog(deleteDialog)
    }
    onPopRequested: {
        if (OrvaneModals.navigatorOf(root.context))
            OrvaneModals.navigatorOf(root.context).maybePop()
    }

    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }
    Component { id: contentEditor; EditContentEditor {} }
}
