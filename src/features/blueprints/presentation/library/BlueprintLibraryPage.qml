pragma ComponentBehavior: Bound

import QtQuick
import QtQml
import Orvane.Widgets
import Orvane.Blueprints

// The 蓝图 tab's master page: the space's blueprints and the tools deck.
// Pages of other features are asked for through the signals below.
Item {
    id: page
    objectName: "BlueprintLibraryPage"
    // The current space; empty without one.
    property string orvaneId: ""
    // The selection key of the tab's detail pane ("blueprint:<id>", …).
    property string selectedKey: ""

    signal goToSpaces()
    signal openDetailRequested(string orvaneId, string blueprintId)
    signal openFavoritesRequested(string orvaneId)
    signal useBlueprintRequested(string orvaneId, string blueprintId)
    signal createBlueprintRequested(string orvaneId)
    signal editBlueprintRequested(string orvaneId, string blueprintId)
    signal openCharacterCardsRequested()
    signal openPhotoAnnotateRequested()
    signal openTransferRequested(string orvaneId)
    signal openRemindersRequested()

    readonly property BlueprintLibraryController controller: handle.controller

    // After a page opened from here closes.
    function refresh() {
        if (page.controller)
            page.controller.refresh()
    }

    BlueprintLibraryHandle { id: handle; key: page.orvaneId }

    Connections {
        target: page.controller
        function onUseBlueprintRequested(orvaneId: string, blueprintId: string) {
            page.useBlueprintRequested(orvaneId, blueprintId)
        }
        function onCreateBlueprintRequested(orvaneId: string) { page.createBlueprintRequested(orvaneId) }
        function onEditBlueprintRequested(orvaneId: string, blueprintId: string) {
            page.editBlueprintRequested(orvaneId, blueprintId)
        }
    }

    // The body while the controller exists.
    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        BlueprintLibraryPageBody {
            controller: page.controller
            selectedKey: page.selectedKey
            onGoToSpaces: page.goToSpaces()
            onOpenDetailRequested: function (orvaneId, blueprintId) { page.openDetailRequested(orvaneId, blueprintId) }
            onToolOpened: function (key) { page.openTool(key) }
        }
    }

    function openTool(key: string) {
        if (key === "blueprint-favorites") page.openFavoritesRequested(page.orvaneId)
        else if (key === "blueprint-character-cards") page.openCharacterCardsRequested()
        else if (key === "blueprint-photo-annotate") page.openPhotoAnnotateRequested()
        else if (key === "blueprint-transfer") page.openTransferRequested(page.orvaneId)
        else if (key === "blueprint-reminders") page.openRemindersRequested()
    }
}
