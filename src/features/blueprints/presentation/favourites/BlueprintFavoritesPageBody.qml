pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets
import Orvane.Blueprints

// The favourites page's content over its controller: the cards, the detail
// pages they open, and the bottom bar.
Item {
    id: page
    required property BlueprintFavoritesController controller
    signal useBlueprintRequested(string orvaneId, string blueprintId)
    signal editBlueprintRequested(string orvaneId, string blueprintId)

    readonly property bool publishing: page.controller.publishing.busy

    Connections {
        target: page.controller
        function onUseBlueprintRequested(orvaneId: string, blueprintId: string) {
            page.useBlueprintRequested(orvaneId, blueprintId)
        }
        function onOpenDetailRequested(orvaneId: string, blueprintId: string) {
            actions.pushDetail(detailPage, "favorite-blueprint-detail", orvaneId, blueprintId)
        }
    }
    BlueprintPageActions {
        id: actions
        context: page
        onPushedClosed: page.controller.reload()
    }
    Component {
        id: detailPage
        BlueprintDetailPage {
            onUseBlueprintRequested: function (orvaneId, blueprintId) { page.useBlueprintRequested(orvaneId, blueprintId) }
            onEditBlueprintRequested: function (orvaneId, blueprintId) { page.editBlueprintRequested(orvaneId, blueprintId) }
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 24 + bar.height + 24
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(1120, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            VurirePageTitle {
                width: parent.width
                title: "收藏蓝图"
                compact: true
            }
            Item { width: 1; height: page.controller.mode === BlueprintFavoritesController.Mode.list ? 6 : 16 }

            V2EmptyState {
                objectName: "favorites-empty"
                visible: page.controller.mode === BlueprintFavoritesController.Mode.empty
                width: parent.width
                height: visible ? Math.max(320, scroller.height - 160) : 0
                title: "暂无收藏"
                icon: "star"
            }
            V2ErrorState {
                objectName: "favorites-error"
                visible: page.controller.mode === BlueprintFavoritesController.Mode.error
                width: parent.width
                height: visible ? 320 : 0
                title: "没有加载出来"
                error: page.controller.errorInfo
                onRetry: page.controller.reload()
            }
            V2LoadingList {
                objectName: "favorites-skeleton"
                visible: page.controller.mode === BlueprintFavoritesController.Mode.skeleton
                width: parent.width
                itemCount: 3
                minCardHeight: 150
            }
            Column {
                visible: page.controller.mode === BlueprintFavoritesController.Mode.list
                width: parent.width
                spacing: 10
                Repeater {
                    model: page.controller.rows
                    delegate: V2BlueprintCard {
                        width: content.width
                        busy: page.publishing
                        onOpened: page.controller.openDetail(blueprintId)
                        onFavoriteToggled: page.controller.toggleFavorite(blueprintId)
                        onPublishRequested: page.controller.publish(blueprintId)
                    }
                }
            }
        }
    }

    FavoritesBar {
        id: bar
        // The bar brings its bottom frame (12 px at the sides, 8 px below).
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(544, parent.width - 4)
        refreshing: page.controller.reloading
        onRefreshRequested: page.controller.reload()
        onBack: actions.goBack()
    }
}
