pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// One task: the voided and refresh-failure banners, the header, the gate
// path, the item sections, the information and the actions, with a bottom
// bar of share, timeline and edit. Everything it shows and does goes through
// its model; the routes it opens are asked for through its signals.
Item {
    id: page
    objectName: "TaskDetailPage"

    property string taskId: ""
    property OrvaneRoute route: null
    readonly property TaskDetailPageModel model: detailModel
    // The whole page's height, for a window grown to show all of it.
    readonly property real contentHeight: scroller.contentHeight + bottomBar.height
    // The window, not the pane, decides between one and two columns.
    readonly property bool wide: (page.Window.window ? page.Window.width : page.width) >= 1024

    // Routes the page hands on (timeline, edit, share sheet, receipt wallet).
    signal timelineRequested(string taskId, string taskTitle)
    signal editRequested(string taskId)
    signal revisionsRequested(string taskId, string itemId)
    signal shareRequested(string taskId, string orvaneId, string spaceName)
    // After a finished completion moment: the receipt wallet replaces this page.
    signal walletRequested(string orvaneId)
    // The edit page closed: reload loudly.
    function editClosed() { detailModel.reload() }

    TaskDetailPageModel {
        id: detailModel
        taskId: page.taskId
        onShareRequested: function (taskId, orvaneId, spaceName) { page.shareRequested(taskId, orvaneId, spaceName) }
        onCloseRequested: {
            const nav = OrvaneModals.navigatorOf(page)
            if (nav)
                nav.maybePop()
        }
        onCompletionMoment: {
            const result = detailModel.playCompletionMoment()
            if (result === "notPlayed")
                ConfettiBurst.fire(page)
            else if (result === "finished")
                page.walletRequested(detailModel.walletSpaceId())
        }
        onAuditExported: function (path, byteCount, fallback, title, subtitle) {
            OrvaneModals.showOrvaneDialog(page, {
                title: title,
                subtitle: subtitle,
                maxWidth: 520,
                content: page.dialogs.auditResult,
                contentProperties: { model: detailModel, path: path, byteCount: byteCount },
                buttons: [{ label: "关闭", value: true, variant: "primary" }]
            }).then(function () { detailModel.auditDialogClosed() })
        }
    }

    // Opened by the dialogs, outside this page's context.
    readonly property DetailDialogComponents dialogs: DetailDialogComponents {}

    function askClearUrgent() {
        OrvaneModals.showOrvaneDialog(page, {
            title: "取消紧急",
            subtitle: "仅移除紧急标记，任务继续执行。",
            maxWidth: 440,
            buttons: [
                { label: "返回", value: false, variant: "ghost" },
                { label: "确认取消", value: true, variant: "primary" }
            ]
        }).then(function (answer) {
            if (answer === true)
                detailModel.clearUrgent()
        })
    }
    function askVoid() {
        OrvaneModals.showOrvaneDialog(page, {
            title: "作废任务",
            subtitle: "作废后不可恢复并通知成员，附件保留 3 天。",
            maxWidth: 460,
            content: page.dialogs.voidForm,
            contentProperties: { online: detailModel.online }
        }).then(function (answer) {
            if (answer && typeof answer.reason === "string")
                detailModel.voidTask(answer.reason)
        })
    }
    function askDelete() {
        OrvaneModals.showOrvaneDialog(page, {
            title: "删除任务",
            subtitle: "移入回收站，30 天内可恢复，附件保留 3 天。",
            maxWidth: 460,
            buttons: [
                { label: "返回", value: false, variant: "ghost" },
                { label: "删除", value: true, variant: "danger" }
            ]
        }).then(function (answer) {
            if (answer === true)
                detailModel.deleteTask()
        })
    }

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }

    Flickable {
        id: scroller
        objectName: "detail-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bottomBar.height
        contentWidth: width
        contentHeight: body.height + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onDragEnded: {
            if (scroller.contentY < -72 && detailModel.hasSnapshot)
                detailModel.reload()
        }

        Item {
            id: body
            readonly property real side: page.width >= 600 ? 24 : 16
            x: Math.max(side, (page.width - 1120) / 2)
            y: 20
            width: Math.min(1120, page.width - 2 * side)
            height: content.height

            Column {
                id: content
                width: parent.width
                spacing: 16

                DetailSkeleton {
                    width: parent.width
                    visible: detailModel.loading
                }

                // A load that failed with nothing to show.
                Item {
                    width: parent.width
                    visible: detailModel.failed
                    height: visible ? errorCard.height : 0
                    Rectangle {
                        id: errorCard
                        objectName: "detail-error"
                        width: Math.min(520, parent.width)
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: errorColumn.implicitHeight + 40
                        radius: 22
                        color: Tokens.palette.card
                        border.width: 1
                        border.color: Qt.alpha(Tokens.palette.danger, 0.35)
                        Column {
                            id: errorColumn
                            x: 20
                            y: 20
                            width: parent.width - 40
                            spacing: 10
                            Row {
                                spacing: 8
                                KitIcon { name: "info"; color: Tokens.palette.danger; size: 22 }
                                Text {
                                    text: "任务没有加载出来"
                                    textFormat: Text.PlainText
                                    font.pixelSize: 17
                                    font.weight: Font.DemiBold
                                    color: Tokens.palette.textPrimary
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                            }
                            Text {
                                objectName: "detail-error-message"
                                width: parent.width
                                text: detailModel.errorMessage
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                color: Tokens.palette.textPrimary
                            }
                            Text {
                                width: parent.width
                                text: detailModel.errorDetail
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 12
                                color: Tokens.palette.textTertiary
                            }
                            OrvaneButton {
                                objectName: "detail-reload"
                                text: "重新加载"
                                Accessible.name: "重新加载"
                                pressAction: function () { detailModel.loadAnew() }
                            }
                        }
                    }
                }

                DetailBanner {
                    objectName: "detail-cancelled-banner"
                    width: parent.width
                    visible: detailModel.cancelled
                    icon: "blocked"
                    heading: "这个任务已作废"
                    text: detailModel.cancelledText
                }
                DetailBanner {
                    objectName: "detail-soft-banner"
                    width: parent.width
                    visible: detailModel.softBanner !== ""
                    icon: "refresh"
                    fillAlpha: 0
                    borderAlpha: 0.35
                    text: detailModel.softBanner
                    buttonText: "重试"
                    buttonAction: function () { detailModel.refreshSilently() }
                }

                Row {
                    width: parent.width
                    visible: detailModel.hasSnapshot
                    spacing: page.wide ? 28 : 0
                    Column {
                        id: mainColumn
                        width: page.wide ? parent.width - 28 - 320 : parent.width
                        spacing: 16
                        DetailHeader {
                            width: parent.width
                            model: detailModel
                        }
                        DetailGatePath {
                            width: parent.width
                            stations: detailModel.stations
                        }
                        DetailSections {
                            width: parent.width
                            model: detailModel
                            onOpenTimeline: page.timelineRequested(page.taskId, detailModel.title)
                            onOpenRevisions: function (itemId) { page.revisionsRequested(page.taskId, itemId) }
                        }
                        // The footer below the items in one column.
                        Item {
                            id: narrowSlot
                            width: parent.width
                            visible: !page.wide
                            height: visible ? footer.height : 0
                        }
                    }
                    // ... and beside them in two.
                    Item {
                        id: sideSlot
                        width: 320
                        visible: page.wide
                        height: visible ? footer.height : 0
                    }
                }
            }
        }
    }

    DetailFooter {
        id: footer
        parent: page.wide ? sideSlot : narrowSlot
        width: parent ? parent.width : 0
        model: detailModel
        onExportTapped: detailModel.exportAudit()
        onClearUrgentTapped: page.askClearUrgent()
        onVoidTapped: page.askVoid()
        onDeleteTapped: page.askDelete()
    }

    // Back, and once the task is known: share, timeline, edit.
    Rectangle {
        id: bottomBar
        objectName: "detail-bottom-bar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 68
        color: Tokens.palette.panel
        Rectangle { width: parent.width; height: 1; color: Tokens.palette.divider }
        CircleIconButton {
            objectName: "detail-back"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "back"
            label: "返回"
            visible: page.route !== null
            pressAction: function () {
                const nav = OrvaneModals.navigatorOf(page)
                if (nav)
                    nav.maybePop()
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            visible: detailModel.hasSnapshot
            CircleIconButton {
                objectName: "detail-share"
                visible: detailModel.canShare
                icon: "share"
                label: "分享到大厅或好友"
                pressAction: function () { detailModel.share() }
            }
            CircleIconButton {
                objectName: "detail-open-timeline"
                icon: "clock"
                label: "活动记录"
                pressAction: function () { page.timelineRequested(page.taskId, detailModel.title) }
            }
            OrvaneButton {
                objectName: "detail-open-edit"
                visible: detailModel.canEdit
                text: "编辑任务"
                variant: "secondary"
                Accessible.name: "编辑任务"
                pressAction: detailModel.online ? function () { page.editRequested(page.taskId) } : null
            }
        }
    }
}
