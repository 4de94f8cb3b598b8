pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// The list in day groups with its header, the soft-error card and the paging
// control; the skeleton while loading and the error state of a failed first load.
FocusScope {
    id: root
    required property NotificationsController controller
    property real bottomInset: 0
    signal openTask(string taskId)

    NotificationSheets {
        id: sheets
        onDetailActed: (detail) => root.controller.runDetailAction(detail, pages)
    }
    NotificationPages {
        id: pages
        navigator: OrvaneModals.navigatorOf(root)
        joinRequestsPage: sheets.joinRequestsPage
        managePage: sheets.managePage
        computeUsagePage: sheets.computeUsagePage
    }
    Connections {
        target: root.controller
        function onTaskOpened(taskId: string) {
            root.openTask(taskId)
        }
    }

    function showDetail(notificationId: string, allowNavigate: bool) {
        sheets.showDetail(root, root.controller.detail(notificationId, allowNavigate), null)
    }
    function openRow(notificationId: string) {
        if (!root.controller.open(notificationId, pages))
            root.showDetail(notificationId, false)
    }

    V2LoadingList {
        anchors.fill: parent
        anchors.topMargin: 12
        visible: root.controller.loading && !root.controller.hasValue
        itemCount: 3
        minCardHeight: 96
    }
    V2ErrorState {
        anchors.fill: parent
        visible: root.controller.loadFailed
        title: "没有加载出来"
        error: root.controller.loadError
        onRetry: root.controller.pullToRefresh()
    }

    Flickable {
        id: list
        objectName: "notifications-list"
        anchors.fill: parent
        visible: root.controller.hasValue
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        Accessible.role: Accessible.List
        Accessible.name: "通知列表"
        onDragEnded: {
            if (list.contentY < -64)
                root.controller.pullToRefresh()
        }

        Column {
            id: column
            width: list.width
            spacing: 0
            topPadding: 12

            Item {
                x: 16
                width: parent.width - 32
                height: 40
                KitText {
                    objectName: "notifications-unread-count"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controller.unreadCount > 0 ? root.controller.unreadCount + " 条未读" : "全部已读"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Tokens.palette.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                QuietButton {
                    objectName: "notifications-mark-all"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.controller.unreadCount > 0
                    icon: "check"
                    text: root.controller.marking ? "正在标记…" : "全部已读"
                    Accessible.name: text
                    enabled: !(root.controller.marking)
                    onClicked: {
                        root.controller.markEveryRead()
                    }
                }
            }
            Item {
                width: parent.width
                height: softError.visible ? softError.height + 8 : 0
                RoundRect {
                    id: softError
                    objectName: "notifications-soft-error"
                    x: 16
                    y: 8
                    width: parent.width - 32
                    visible: root.controller.softError.length > 0
                    height: 56
                    radius: 14
                    color: Tokens.palette.card
                    Row {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 10
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "error-outline"
                            size: 18
                            color: Tokens.palette.danger
                        }
                        KitText {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 100
                            text: root.controller.softError + "。列表可能不是最新的。"
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            font.pixelSize: 13
                            color: Tokens.palette.textSecondary
                        }
                        QuietButton {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "重试"
                            Accessible.name: "重试"
                            onClicked: {
                                root.controller.retry()
                            }
                        }
                    }
                }
            }
            V2EmptyState {
                objectName: "notifications-empty"
                width: parent.width
                height: root.controller.empty ? Math.max(280, list.height - 120) : 0
                visible: root.controller.empty
                icon: "🔕"
                title: "暂时没有通知"
                body: "被指派、条目被修改、确认被撤销或任务完成时，会在这里提醒你。"
            }

            Repeater {
                model: root.controller.rows
                delegate: Column {
                    id: entry
                    required property notificationRow row
                    width: column.width
                    Item {
                        objectName: "notifications-group-" + entry.row.dayGroup
                        visible: entry.row.groupStart
                        width: parent.width
                        height: visible ? 36 : 0
                        KitText {
                            x: 20
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 6
                            text: entry.row.dayGroup
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Tokens.palette.textSecondary
                            Accessible.role: Accessible.Heading
                            Accessible.name: entry.row.dayGroup
                        }
                    }
                    NotificationTile {
                        width: parent.width
                        notification: entry.row
                        onOpened: root.openRow(entry.row.notificationId)
                        onDetailRequested: root.showDetail(entry.row.notificationId, true)
                    }
                }
            }

            Item {
                width: parent.width
                height: (root.controller.hasMore ? 56 : 0) + root.bottomInset + 20
                QuietButton {
                    objectName: "notifications-load-more"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    visible: root.controller.hasMore && !root.controller.loadingMore
                    text: "更早的通知"
                    Accessible.name: "更早的通知"
                    onClicked: {
                        root.controller.requestLoadMore()
                    }
                }
                KitSpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 19
                    width: 18
                    height: 18
                    visible: root.controller.loadingMore
                    color: Tokens.palette.accent
                }
            }
        }
    }
}
