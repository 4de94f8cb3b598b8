import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The edit page's dialogs, sheets and navigation, which run on promises.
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
    function openDialog(options: var) {
        root.dialogOpen = true
        const promise = OrvaneModals.showOrvaneDialog(root.context, options)
        promise.then(function () { root.settle() })
        return promise
    }

    function showContent(title: string, properties: var) {
        return root.openDialog({
            title: title,
            subtitle: "修改内容将生成新版本，旧确认随之失效。",
            maxWidth: 480,
            content: contentEditor,
            contentProperties: properties
        })
    }

    onAssigneesRequested: {
        if (!root.controller || root.controller.busy || !root.controller.canChangeAssignees)
            return
        root.controller.openAssigneePicker()
        OrvaneModals.showOrvaneBottomSheet(root.context, assigneeSheet, { picker: root.controller.assigneePicker })
    }
    onDependenciesRequested: function (itemId) {
        if (!root.controller || root.controller.busy)
            return
        root.controller.openDependencySheet(itemId)
        OrvaneModals.showOrvaneBottomSheet(root.context, dependencySheet, { choice: root.controller.dependencySheet })
    }
    onAddRequested: function (kind) {
        if (!root.controller || root.controller.busy || root.dialogOpen)
            return
        root.showContent(kind === 0 ? "新增前置条件" : "新增执行条目", {
            controller: root.controller, adding: true, scope: root.controller.attachmentScope
        }).then(function (answer) {
            if (answer && typeof answer.text === "string" && root.controller)
                root.controller.addItem(kind, answer.title, answer.text, answer.attachmentIds)
        })
    }
    onEditRequested: function (itemId) {
        if (!root.controller || root.controller.busy || root.dialogOpen)
            return
        const start = root.controller.contentEditorFor(itemId)
        if (!start.dialogTitle)
            return
        root.showContent(start.dialogTitle, {
            controller: root.controller, adding: false, note: start.note,
            initialTitle: start.title, initialText: start.text,
            initialAttachments: start.attachments, scope: root.controller.attachmentScope
        }).then(function (answer) {
            if (answer && typeof answer.text === "string" && root.controller)
                root.controller.editItem(itemId, answer.title, answer.text, answer.attachmentIds)
        })
    }
    onDeleteRequested: function (itemId) {
        if (!root.controller || root.controller.busy || root.dialogOpen)
            return
        root.openDialog({
            title: "删除条目",
            subtitle: "删除后不可撤销，历史记录仍保留。",
            message: root.controller.deleteQuestion(itemId),
            maxWidth: 440,
            buttons: [
                { label: "保留", value: false, variant: "ghost" },
                { label: "删除", value: true, variant: "danger" }
            ]
        }).then(function (answer) {
            if (answer === true && root.controller)
                root.controller.deleteItem(itemId)
        })
    }
    onPopRequested: {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (nav)
            nav.maybePop()
    }

    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }
    Component { id: contentEditor; EditContentEditor {} }
}
