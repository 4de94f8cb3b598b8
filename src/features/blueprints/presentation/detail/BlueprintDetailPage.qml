pragma ComponentBehavior: Bound

import QtQuick
import QtQml
import Orvane.Widgets
import Orvane.Blueprints

// One blueprint of a space: its version, size, author and times, its items
// in the three gate sections, and publish, edit, copy, favourite, delete.
Item {
    id: page
    objectName: "BlueprintDetailPage"
    property OrvaneRoute route: null
    required property string orvaneId
    required property string blueprintId
    signal useBlueprintRequested(string orvaneId, string blueprintId)
    signal editBlueprintRequested(string orvaneId, string blueprintId)

    readonly property BlueprintDetailPageController controller: handle.controller

    BlueprintDetailPageHandle { id: handle; key: page.orvaneId + "/" + page.blueprintId }

    // The editor (another page) closed with a saved blueprint at this version.
    function edited(currentVersion: int) {
        if (page.controller)
            page.controller.edited(currentVersion)
    }

    Connections {
        target: page.controller
        function onUseBlueprintRequested(orvaneId: string, blueprintId: string) {
            page.useBlueprintRequested(orvaneId, blueprintId)
        }
        function onEditBlueprintRequested(orvaneId: string, blueprintId: string) {
            page.editBlueprintRequested(orvaneId, blueprintId)
        }
        // The page now shows the copy; back still leads to the page that opened it.
        function onCopied(orvaneId: string, blueprintId: string) { page.blueprintId = blueprintId }
    }

    // The body while the controller exists.
    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        BlueprintDetailPageBody {
            controller: page.controller
        }
    }
}
