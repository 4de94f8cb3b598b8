pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Blueprints

// The library's content over its controller: the header, the tools deck and
// the space's blueprint cards (or why there are none).
Item {
    id: page
    required property BlueprintLibraryController controller
    // The selection key of the tab's detail pane ("blueprint:<id>", …).
    property string selectedKey: ""

    signal goToSpaces()
    signal openDetailRequested(string orvaneId, string blueprintId)
    signal toolOpened(string key)

    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property int gap: page.controller.toolGap(page.windowWidth)
    readonly property bool publishing: page.controller.publishing.busy

    BlueprintPageActions {
        id: actions
        context: page
        onDeleteConfirmed: function (blueprintId) { page.controller.deleteBlueprint(blueprintId) }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 96
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (scroller.contentY < -40) page.controller.refresh()

        Column {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 0

            LibraryHeader {
                width: parent.width
                canCreate: page.controller.canCreate
                online: page.controller.online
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
                            model: page.controller.tools
                            delegate: BlueprintToolCard {
                                required property int row
                                visible: row === deckRow.deckRowNumber
                                width: (deckRow.width - page.gap * (deckRow.tiles - 1)) / deckRow.tiles
                                narrow: page.windowWidth < 430
                                onActivated: page.toolOpened(toolKey)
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
                count: page.controller.count
            }
            Item { width: 1; height: 10 }

            V2EmptyState {
                objectName: "blueprint-no-space"
                visible: page.controller.mode === BlueprintLibraryController.Mode.none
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
                visible: page.controller.mode === BlueprintLibraryController.Mode.empty
                width: parent.width
                height: visible ? 300 : 0
                title: "暂无蓝图"
                icon: "✦"
            }
            Item { width: 1; height: page.controller.mode === BlueprintLibraryController.Mode.error ? 8 : 0 }
            V2ErrorState {
                objectName: "blueprint-error"
                visible: page.controller.mode === BlueprintLibraryController.Mode.error
                width: parent.width
                height: visible ? 320 : 0
                title: "没有加载出来"
                error: page.controller.errorInfo
                onRetry: page.controller.refresh()
            }
            V2LoadingList {
                objectName: "blueprint-skeleton"
                visible: page.controller.mode === BlueprintLibraryController.Mode.skeleton
                width: parent.width
                itemCount: 3
                minCardHeight: 150
            }
            Column {
                visible: page.controller.mode === BlueprintLibraryController.Mode.list
                width: parent.width
                spacing: 10
                Repeater {
                    model: page.controller.rows
                    delegate: V2BlueprintCard {
                        required property bool canEdit
                        required property bool canDelete
                        width: content.width
                        busy: page.publishing
                        selected: page.selectedKey === "blueprint:" + blueprintId
                        offerEdit: canEdit
                        offerCopy: !canEdit
                        offerDelete: canDelete
                        onOpened: page.openDetailRequested(page.controller.orvaneId, blueprintId)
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
