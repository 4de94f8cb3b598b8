pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Blueprints

// The blueprint editor: creates a blueprint in a space (no blueprint id) or
// submits a new revision of one. Title and description, the item drafts by
// kind with their flow, the final confirmation, and for owners and admins the
// schedule settings. Closes with the saved blueprint's id. Rules live in
// BlueprintEditorController.
Item {
    id: page
    objectName: "BlueprintEditorPage"
    property string orvaneId: ""
    // Empty: a new blueprint.
    property string blueprintId: ""

    readonly property BlueprintEditorController controller: handle.controller
    readonly property bool ready: page.controller ? page.controller.hasValue : false
    readonly property bool busy: page.controller ? page.controller.busy : false
    // The whole form's height, bottom bar included.
    readonly property real contentHeight: body.contentHeight + bar.height

    BlueprintEditorHandle {
        id: handle
        // One form per page: two pages on the same blueprint never share drafts.
        key: BlueprintEditorForms.newFormKey(page.orvaneId, page.blueprintId)
    }

    UnsavedChangesGuard {
        dirty: page.controller ? page.controller.dirty : false
        // Once saved the page may close (it closes itself with the result).
        saving: page.busy && !(page.controller && page.controller.saved)
    }

    BlueprintEditorSheets {
        id: sheets
        context: page
        controller: page.controller
    }

    Connections {
        target: page.controller
        function onFinished(blueprintId: string) { sheets.popRequested(blueprintId) }
    }

    BlueprintEditorBody {
        id: body
        anchors.fill: parent
        controller: page.controller
        orvaneId: page.orvaneId
        bottomInset: bar.height
        onRetryRequested: handle.key = BlueprintEditorForms.newFormKey(page.orvaneId, page.blueprintId)
        onAssigneesRequested: sheets.assigneesRequested()
        onDependenciesRequested: function (draftKey) { sheets.dependenciesRequested(draftKey) }
    }

    BlueprintEditorBar {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        height: implicitHeight
        controller: page.controller
        ready: page.ready
        onBack: sheets.popRequested("")
    }
}
