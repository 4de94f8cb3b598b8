import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The create page's sheets and navigation, which run on promises.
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
        OrvaneModals.showOrvaneBottomSheet(root.context, assigneeSheet, { picker: root.controller.assigneePicker })
    }
    onDependenciesRequested: function (draftKey) {
        if (!root.controller)
            return
        root.controller.openDependencySheet(draftKey)
        OrvaneModals.showOrvaneBottomSheet(root.context, dependencySheet, { choice: root.controller.dependencySheet })
    }
    // "保留" answers false, which sends nothing.
    onDeleteScheduleRequested: {
        OrvaneModals.showOrvaneDialog(root.context, {
            title: "删除周期任务",
            subtitle: "之后不再自动发布；已经发布的任务不受影响。",
            maxWidth: 420,
            actions: deleteActions
        }).then(function (answer) {
            if (root.controller)
                root.controller.answerDeleteSchedule(answer === true)
        })
    }
    // Typed text is replaced only when the user agrees.
    onBlueprintPicked: function (blueprintId) {
        if (!root.controller)
            return
        if (!root.controller.blueprintWouldOverwrite) {
            root.controller.pickBlueprint(blueprintId)
            return
        }
        OrvaneModals.showOrvaneDialog(root.context, {
            title: "套用蓝图会覆盖当前标题/说明/条目",
            subtitle: "已填写的内容会被蓝图中的内容替换，是否继续？",
            maxWidth: 440,
            buttons: [
                { label: "取消", value: false, variant: "ghost" },
                { label: "覆盖并套用", value: true, variant: "primary" }
            ]
        }).then(function (answer) {
            if (answer === true && root.controller)
                root.controller.pickBlueprint(blueprintId)
        })
    }
    onPopRequested: function (result) {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (nav)
            nav.maybePop(result === "" ? undefined : result)
    }

    Component { id: deleteActions; ScheduleDeleteActions {} }
    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }
}
