pragma ComponentBehavior: Bound

import QtQuick
import QtQml
import Orvane.Widgets
import Orvane.Blueprints

// The user's favourite blueprints across spaces: open one, publish a task
// from it, or remove it from the favourites.
Item {
    id: page
    objectName: "BlueprintFavoritesPage"
    property OrvaneRoute route: null
    // The current space; empty without one.
    property string orvaneId: ""
    signal useBlueprintRequested(string orvaneId, string blueprintId)
    signal editBlueprintRequested(string orvaneId, string blueprintId)

    readonly property BlueprintFavoritesController controller: handle.controller

    function reload() {
        if (page.controller)
            page.controller.reload()
    }

    BlueprintFavoritesHandle { id: handle; key: page.orvaneId }

    // The body while the controller exists.
    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        BlueprintFavoritesPageBody {
            controller: page.controller
            onUseBlueprintRequested: function (orvaneId, blueprintId) { page.useBlueprintRequested(orvaneId, blueprintId) }
            onEditBlueprintRequested: function (orvaneId, blueprintId) { page.editBlueprintRequested(orvaneId, blueprintId) }
        }
    }
}
