pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Blueprints
import Orvane.Transfer

// The blueprints tab's master pane: the library, and the detail, favourites
// and editor pages it opens in the tab's split.
Item {
    id: tab
    objectName: "blueprints-tab"

    readonly property HomeShellController controller: handle.controller
    readonly property SplitPaneController split: tab.controller ? tab.controller.splitFor(1) : null

    HomeShellHandle {
        id: handle
    }

    BlueprintLibraryPage {
        id: blueprintLibrary
        anchors.fill: parent
        orvaneId: tab.controller ? tab.controller.currentSpaceId : ""
        selectedKey: tab.controller && tab.split && tab.controller.wide ? tab.split.selectedKey : ""
        onGoToSpaces: tab.controller.switchTab(3)
        onOpenDetailRequested: function (orvaneId, blueprintId) {
            tab.split.openRoot(blueprintDetailPage, "blueprint-detail", "blueprint:" + blueprintId,
                               { orvaneId: orvaneId, blueprintId: blueprintId })
        }
        onOpenFavoritesRequested: function (orvaneId) {
            tab.split.openRoot(blueprintFavoritesPage, "blueprint-favorites", "blueprint-favorites",
                               { orvaneId: orvaneId })
        }
        onUseBlueprintRequested: function (orvaneId, blueprintId) {
            tab.split.openRoot(tab.controller.createTaskPage.component, "create-task-from-blueprint", "blueprint:" + blueprintId,
                               { orvaneId: orvaneId, orvaneName: tab.controller.spaceNameOf(orvaneId),
                                 blueprintId: blueprintId })
        }
        onCreateBlueprintRequested: function (orvaneId) {
            tab.split.openRoot(blueprintEditorPage, "blueprint-create", "blueprint-create", { orvaneId: orvaneId })
        }
        onEditBlueprintRequested: function (orvaneId, blueprintId) {
            tab.split.openRoot(blueprintEditorPage, "blueprint-edit", "blueprint:" + blueprintId,
                               { orvaneId: orvaneId, blueprintId: blueprintId })
        }
        // The list is fetched again whenever the tab's detail closes.
        Connections {
            target: tab.split
            function onHasDetailChanged() {
                if (!tab.split.hasDetail)
                    blueprintLibrary.refresh()
            }
        }
        onOpenCharacterCardsRequested: function () {
            tab.split.openRoot(characterCardsPage.component, "character-cards", "character-cards", {})
        }
        onOpenPhotoAnnotateRequested: function () {
            tab.split.openRoot(photoAnnotateHubPage.component, "photo-annotate-hub", "photo-annotate", {})
        }
        onOpenRemindersRequested: function () {
            tab.split.openRoot(tab.controller.remindersHubPage.component, "reminders-hub", "reminders", {})
        }
        // 隔空快传: the sheet over the window, for the page's space.
        onOpenTransferRequested: function (orvaneId) {
            transferSheet.open(tab, orvaneId)
        }
    }

    // 角色卡库, compiled when first opened.
    CharacterCardsPageComponent { id: characterCardsPage }
    // 相册标注, compiled when first opened.
    PhotoAnnotateHubPageComponent { id: photoAnnotateHubPage }
    TransferSheetOpener { id: transferSheet }
    // Pages that open further pages push them on their own navigator (the
    // tab's detail pane, or the window's in the narrow layout).
    Component {
        id: blueprintDetailPage
        BlueprintDetailPage {
            id: blueprintDetail
            onUseBlueprintRequested: function (orvaneId, blueprintId) {
                tab.controller.pushOver(blueprintDetail, tab.controller.createTaskPage.component, "create-task-from-blueprint",
                                        { orvaneId: orvaneId, orvaneName: tab.controller.spaceNameOf(orvaneId),
                                          blueprintId: blueprintId })
            }
            onEditBlueprintRequested: function (orvaneId, blueprintId) {
                tab.controller.pushOver(blueprintDetail, blueprintEditorPage, "blueprint-edit",
                                        { orvaneId: orvaneId, blueprintId: blueprintId, openedBy: blueprintDetail })
            }
        }
    }
    Component {
        id: blueprintFavoritesPage
        BlueprintFavoritesPage {
            id: favorites
            onUseBlueprintRequested: function (orvaneId, blueprintId) {
                tab.controller.pushOver(favorites, tab.controller.createTaskPage.component, "create-task-from-favorite",
                                        { orvaneId: orvaneId, orvaneName: tab.controller.spaceNameOf(orvaneId),
                                          blueprintId: blueprintId })
            }
            // From a favourite's detail: the list shows the new title afterwards.
            onEditBlueprintRequested: function (orvaneId, blueprintId) {
                tab.controller.pushOverThenReload(favorites, blueprintEditorPage, "blueprint-edit",
                                                  { orvaneId: orvaneId, blueprintId: blueprintId }, true)
            }
        }
    }
    Component {
        id: blueprintEditorPage
        BlueprintEditorPage {
            id: blueprintEditor
            // The detail page the editor was opened from, told the saved version.
            property BlueprintDetailPage openedBy: null
            readonly property int savedVersion: blueprintEditor.controller ? blueprintEditor.controller.savedVersion : 0
            onSavedVersionChanged: {
                if (blueprintEditor.savedVersion > 0 && blueprintEditor.openedBy)
                    blueprintEditor.openedBy.edited(blueprintEditor.savedVersion)
            }
        }
    }
}
