pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// The recycle bin page's content over its controller.
Item {
    id: page
    required property TaskRecycleBinController controller
    readonly property int mode: page.controller.mode
    signal openTask(string taskId)
    signal back()

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (scroller.contentY < -40) page.controller.refresh()

        Column {
            id: content
            width: Math.min(880, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "回收站"
            }
            Item { width: 1; height: 18 }

            OrvaneErrorView {
                objectName: "bin-error"
                visible: page.mode === TaskRecycleBinController.Error
                width: parent.width
                message: page.controller.errorInfo.message
                code: page.controller.errorInfo.code
                requestId: page.controller.errorInfo.requestId
                onRetry: page.controller.refresh()
            }
            V2LoadingList {
                objectName: "bin-skeleton"
                visible: page.mode === TaskRecycleBinController.Skeleton
                width: parent.width
                itemCount: 4
                minCardHeight: 68
            }
            OrvaneEmptyState {
                objectName: "bin-empty"
                visible: page.mode === TaskRecycleBinController.Empty
                width: parent.width
                height: visible ? 320 : 0
                title: "回收站是空的"
                body: "作废或删除的任务会在这里保留 30 天。"
            }
            RoundRect {
                visible: page.mode === TaskRecycleBinController.List
                width: parent.width
                height: rows.implicitHeight
                radius: 22
                color: Tokens.palette.card
                border.width: 1
                border.color: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: page.controller.rows
                        delegate: PlazaPressRow {
                            id: row
                            required property string taskId
                            required property string title
                            required property string subtitle
                            required property bool voided
                            required property bool restoring
                            required property int index
                            objectName: "bin-" + row.taskId
                            width: rows.width
                            height: 68
                            label: row.title + "，" + row.subtitle
                            tappable: row.voided
                            onActivated: page.openTask(row.taskId)
                            activeFocusOnTab: true
                            Accessible.focusable: true

                            Rectangle {
                                visible: row.index > 0
                                x: 60
                                width: parent.width - 60
                                height: 1
                                color: Tokens.palette.divider
                            }
                            RoundRect {
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                width: 32
                                height: 32
                                radius: 10
                                color: Qt.alpha(row.voided ? Tokens.palette.danger : Tokens.palette.textSecondary, 0.12)
                                KitIcon {
                                    anchors.centerIn: parent
                                    width: 18
                                    height: 18
                                    name: row.voided ? "blocked" : "trash"
                                    color: row.voided ? Tokens.palette.danger : Tokens.palette.textSecondary
                                }
                            }
                            Column {
                                x: 60
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 60 - 96
                                spacing: 3
                                Text {
                                    width: parent.width
                                    text: row.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 15
                                    font.weight: Font.Medium
                                    color: Tokens.palette.textPrimary
                                }
                                Text {
                                    objectName: "bin-subtitle-" + row.taskId
                                    width: parent.width
                                    text: row.subtitle
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 12
                                    color: Tokens.palette.textTertiary
                                }
                            }
                            KitSpinner {
                                visible: row.restoring
                                anchors.right: parent.right
                                anchors.rightMargin: 28
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                stroke: 2
                                color: Tokens.palette.accent
                            }
                            PlazaQuietButton {
                                objectName: "bin-restore-" + row.taskId
                                visible: !row.voided && !row.restoring
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: "恢复"
                                onActivated: { page.controller.restore(row.taskId) }
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "bin-failure"
                visible: page.mode === TaskRecycleBinController.List && page.controller.failureLine !== ""
                width: parent.width
                topPadding: 8
                wrapMode: Text.Wrap
                text: page.controller.failureLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Tokens.palette.danger
                Accessible.name: text
            }
            Item {
                visible: page.mode === TaskRecycleBinController.List && page.controller.hasMore
                width: parent.width
                height: visible ? 64 : 0
                OrvaneLoadingIndicator {
                    visible: page.controller.loading
                    anchors.centerIn: parent
                    size: 24
                }
                PlazaQuietButton {
                    objectName: "bin-load-more"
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
