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
            buttons: [
                { label: "保留", value: false, variant: "ghost" },
                { label: "删除", value: true, variant: "danger" }
            ]
        }).then(function (answer) {
            if (root.controller)
                root.controller.answerDeleteSchedule(answer === true)
        })
    }
    onPopRequested: function (result) {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (nav)
            nav.maybePop(result === "" ? undefined : result)
    }

    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }
}
