pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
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

    property errorInfo noError
    readonly property BlueprintLibraryController controller: handle.controller
    readonly property string mode: page.controller ? page.controller.mode : "skeleton"
    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property int gap: page.controller ? page.controller.toolGap(page.windowWidth) : 10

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

    // After a page opened from here closes.
    function refresh() {
        if (page.controller)
            page.controller.refresh()
    }
    function openTool(key: string) {
        if (key === "blueprint-favorites") page.openFavoritesRequested(page.orvaneId)
        else if (key === "blueprint-character-cards") page.openCharacterCardsRequested()
        else if (key === "blueprint-photo-annotate") page.openPhotoAnnotateRequested()
        else if (key === "blueprint-transfer") page.openTransferRequested(page.orvaneId)
        else if (key === "blueprint-reminders") page.openRemindersRequested()
    }
    BlueprintPageActions {
        id: actions
        context: page
        onDeleteConfirmed: function (blueprintId) {
            if (page.controller)
                page.controller.deleteBlueprint(blueprintId)
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 96
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (scroller.contentY < -40 && page.controller) page.controller.refresh()

        Column {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 0

            LibraryHeader {
                width: parent.width
                canCreate: page.controller ? page.controller.canCreate : false
                online: page.controller ? page.controller.online : false
                onCreateRequested: page.controller.openCreate()
            }
            Item { width: 1; height: 10 }

            // The tools deck: three cards, then two, each row as high as its tallest.
            Column {
                objectName: "blueprint-tool-deck"
                width: parent.width
                spacing: page.gap
                Repeater {
                    model: 2
                    delegate: Row {
                        id: deckRow
                        required property int index
                        readonly property int deckRowNumber: deckRow.index + 1
                        readonly property int tiles: deckRow.deckRowNumber === 1 ? 3 : 2
                        width: content.width
                        spacing: page.gap
                        Repeater {
                            model: page.controller ? page.controller.tools : null
                            delegate: BlueprintToolCard {
                                required property int row
                                visible: row === deckRow.deckRowNumber
                                width: (deckRow.width - page.gap * (deckRow.tiles - 1)) / deckRow.tiles
                                narrow: page.windowWidth < 430
                                onActivated: page.openTool(toolKey)
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 18 }
            VurireSectionTitle {
                objectName: "blueprint-section-title"
                width: parent.width
                title: "岚驿蓝图"
                dotColor: Tokens.palette.accent
                count: page.controller ? page.controller.count : -1
            }
            Item { width: 1; height: 10 }

            V2EmptyState {
                objectName: "blueprint-no-space"
                visible: page.mode === "none"
                width: parent.width
                height: visible ? 320 : 0
                title: "未选择岚驿"
                body: "先在「我的」创建或加入岚驿。"
                actionLabel: "前往我的"
                hasAction: true
                icon: "✦"
                onActionTriggered: page.goToSpaces()
            }
            V2EmptyState {
                objectName: "blueprint-empty"
                visible: page.mode === "empty"
                width: parent.width
                height: visible ? 300 : 0
                title: "暂无蓝图"
                icon: "✦"
            }
            Item { width: 1; height: page.mode === "error" ? 8 : 0 }
            V2ErrorState {
                objectName: "blueprint-error"
                visible: page.mode === "error"
                width: parent.width
                height: visible ? 320 : 0
                title: "没有加载出来"
                error: page.controller ? page.controller.errorInfo : page.noError
                onRetry: page.controller.refresh()
            }
            V2LoadingList {
                objectName: "blueprint-skeleton"
                visible: page.mode === "skeleton"
                width: parent.width
                itemCount: 3
                minCardHeight: 150
            }
            Column {
                visible: page.mode === "list"
                width: parent.width
                spacing: 10
                Repeater {
                    model: page.controller ? page.controller.rows : null
                    delegate: V2BlueprintCard {
                        required property bool canEdit
                        required property bool canDelete
                        width: content.width
                        busy: page.controller ? page.controller.publishing : false
                        selected: page.selectedKey === "blueprint:" + blueprintId
                        offerEdit: canEdit
                        offerCopy: !canEdit
                        offerDelete: canDelete
                        onOpened: page.openDetailRequested(page.orvaneId, blueprintId)
                        onFavoriteToggled: page.controller.toggleFavorite(blueprintId)
                        onPublishRequested: page.controller.publish(blueprintId)
                        onEditRequested: page.controller.openEdit(blueprintId)
                        onCopyRequested: page.controller.saveAsCopy(blueprintId)
                        onDeleteRequested: actions.askDelete(blueprintId, title)
                    }
                }
            }
        }
    }
}
