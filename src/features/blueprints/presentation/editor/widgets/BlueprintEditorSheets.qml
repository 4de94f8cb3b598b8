import QtQuick
import Orvane.Widgets
import Orvane.Tasks
import Orvane.Blueprints

// The editor's sheets and navigation.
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
        assigneeRequest.open(root.context)
    }
    onDependenciesRequested: function (draftKey) {
        root.controller.openDependencySheet(draftKey)
        dependencyRequest.open(root.context)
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

    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }
    OrvaneBottomSheet {
        id: assigneeRequest
        content: assigneeSheet
        ModalProperty { name: "picker"; value: root.controller.assigneePicker }
    }
    OrvaneBottomSheet {
        id: dependencyRequest
        content: dependencySheet
        ModalProperty { name: "choice"; value: root.controller.dependencySheet }
    }
}
