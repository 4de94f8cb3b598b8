import QtQuick
import Orvane.Widgets
import Orvane.Tasks
import Orvane.Blueprints

// The editor's sheets and navigation, which run on promises.
Item {
    id: root
    required property BlueprintEditorController controller
    // The item whose window and navigator carry the sheets.
    property Item context: parent

    signal assigneesRequested()
    signal dependenciesRequested(string draftKey)
    signal popRequested(string result)

    onAssigneesRequested: {
        if (!root.controller.membersLoaded)
            return
        root.controller.openAssigneePicker()
        OrvaneModals.showOrvaneBottomSheet(root.context, assigneeSheet, { picker: root.controller.assigneePicker })
    }
    onDependenciesRequested: function (draftKey) {
        root.controller.openDependencySheet(draftKey)
        OrvaneModals.showOrvaneBottomSheet(root.context, dependencySheet, { choice: root.controller.dependencySheet })
    }
    onPopRequested: function (result) {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (nav)
            nav.maybePop(result === "" ? undefined : result)
    }

    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }
}
