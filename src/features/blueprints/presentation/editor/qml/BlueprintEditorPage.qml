pragma ComponentBehavior: Bound

import QtQuick
import QtQml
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
    // The whole form's height, bottom bar included.
    property real contentHeight: 0

    BlueprintEditorHandle {
        id: handle
        // One form per page: two pages on the same blueprint never share drafts.
        key: BlueprintEditorForms.newFormKey(page.orvaneId, page.blueprintId)
    }

    // The body while the controller exists.
    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        BlueprintEditorPageBody {
            id: body
            controller: page.controller
            orvaneId: page.orvaneId
            onContentHeightChanged: page.contentHeight = body.contentHeight
            Component.onCompleted: page.contentHeight = body.contentHeight
            onRetryRequested: handle.key = BlueprintEditorForms.newFormKey(page.orvaneId, page.blueprintId)
        }
    }
}
