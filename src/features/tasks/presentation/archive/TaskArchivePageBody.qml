pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic as Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// The archive page's content over its controller.
Item {
    id: page
    required property TaskArchiveController controller
    readonly property int mode: page.controller.mode
    signal openTask(string taskId)
    signal back()
    OrvaneAnchoredMenu {
        id: scopeMenu
        onDecided: (value) => page.controller.scopeMenuPicked(value)
    }
    function openScopeMenu() {
        scopeMenu.items = page.controller.scopeMenuItems()
        scopeMenu.open(scope)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Basic.ScrollBar.vertical: Basic.ScrollBar {}
        onDragEnded: if (scroller.contentY < -40) page.controller.refresh()

        Column {
            id: content
            width: Math.min(880, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            Item {
                width: parent.width
                height: title.height
                VurirePageTitle {
                    id: title
                    width: parent.width - (scope.visible ? 48 : 0)
                    compact: true
                    title: "已完成"
                    subtitle: page.controller.wholeSpace ? "全岚驿" : ""
                    count: page.mode === TaskArchiveController.List ? page.controller.count : 0
                }
                PlazaCircleButton {
                    id: scope
                    objectName: "archive-scope"
                    visible: page.controller.manager
                    enabled: !page.controller.loading
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "filter"
                    label: "回执显示范围"
                    onActivated: { page.openScopeMenu() }
                }
            }
            Item { width: 1; height: 18 }

            OrvaneErrorView {
                objectName: "archive-error"
                visible: page.mode === TaskArchiveController.Error
                width: parent.width
                message: page.controller.errorInfo.message
                code: page.controller.errorInfo.code
                requestId: page.controller.errorInfo.requestId
                onRetry: page.controller.refresh()
            }
            V2LoadingList {
                objectName: "archive-skeleton"
                visible: page.mode === TaskArchiveController.Skeleton
                width: parent.width
                itemCount: 4
                minCardHeight: 72
            }
            OrvaneEmptyState {
                objectName: "archive-empty"
                visible: page.mode === TaskArchiveController.Empty
                width: parent.width
                height: visible ? 320 : 0
                title: "还没有已完成的任务"
                body: "任务完成后会出现在这里，保留 90 天。"
            }
            Column {
                visible: page.mode === TaskArchiveController.List
                width: parent.width
                spacing: 12
                Repeater {
                    model: page.controller.rows
                    delegate: TaskPlazaCard {
                        required property string taskId
                        required property plazaCard card
                        objectName: "archive-" + taskId
                        width: content.width
                        row: card
                        onTapped: function (id) { page.openTask(id) }
                    }
                }
            }
            Text {
                objectName: "archive-failure"
                visible: page.mode === TaskArchiveController.List && page.controller.failureLine !== ""
                width: parent.width
                topPadding: 4
                wrapMode: Text.Wrap
                text: page.controller.failureLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Tokens.palette.danger
                Accessible.name: text
            }
            Item {
                visible: page.mode === TaskArchiveController.List && page.controller.hasMore
                width: parent.width
                height: visible ? 64 : 0
                KitSpinner {
                    visible: page.controller.loading
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    stroke: 2
                    color: Tokens.palette.accent
                }
                PlazaQuietButton {
                    objectName: "archive-load-more"
                    visible: !page.controller.loading
                    anchors.centerIn: parent
                    text: "加载更多"
                    onActivated: { page.controller.loadMore() }
                }
            }
        }
    }
    TaskPageBar {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        onBack: page.back()
        onRefresh: page.controller.refresh()
    }
}
