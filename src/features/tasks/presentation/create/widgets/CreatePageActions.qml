import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The create page's sheets and navigation.
Item {
    id: root
    property CreateTaskController controller: null
    // The item whose window and navigator carry the sheets.
    property Item context: parent

    signal assigneesRequested()
    signal dependenciesRequested(string draftKey)
    signal popRequested(string result)
    signal deleteScheduleRequested()
    signal blueprintPicked(string blueprintId)

    onAssigneesRequested: {
        if (!root.controller)
            return
        root.controller.openAssigneePicker()
        assigneeRequest.open(root.context)
    }
    onDependenciesRequested: function (draftKey) {
        if (!root.controller)
            return
        root.controller.openDependencySheet(draftKey)
        dependencyRequest.open(root.context)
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
    // "保留" answers false, which sends nothing; so does closing it unasked.
    onDeleteScheduleRequested: deleteScheduleDialog.open(root.context)
    OrvaneDialog {
        id: deleteScheduleDialog
        title: "删除周期任务"
        subtitle: "之后不再自动发布；已经发布的任务不受影响。"
        maxWidth: 420
        actions: deleteActions
        onDecided: (answer) => {
            if (root.controller)
                root.controller.answerDeleteSchedule(answer === true)
        }
        onDismissed: {
            if (root.controller)
                root.controller.answerDeleteSchedule(false)
        }
    }
    // Typed text is replaced only when the user agrees.
    onBlueprintPicked: function (blueprintId) {
        if (!root.controller)
            return
        if (!root.controller.blueprintWouldOverwrite) {
            root.controller.pickBlueprint(blueprintId)
            return
        }
        overwriteDialog.key = blueprintId
        overwriteDialog.open(root.context)
    }
    OrvaneDialog {
        id: overwriteDialog
        title: "套用蓝图会覆盖当前标题/说明/条目"
        subtitle: "已填写的内容会被蓝图中的内容替换，是否继续？"
        maxWidth: 440
        ModalEntry { label: "取消"; value: false; variant: "ghost" }
        ModalEntry { label: "覆盖并套用"; value: true; variant: "primary" }
        onConfirmed: {
            if (root.controller)
                root.controller.pickBlueprint(overwriteDialog.key)
        }
    }
    onPopRequested: function (result) {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (!nav)
            return
        if (result === "")
            nav.maybePop()
        else
            nav.maybePopWith(result)
    }

    Component { id: deleteActions; ScheduleDeleteActions {} }
    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }
}
