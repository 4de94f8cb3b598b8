pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes
import Orvane.Notifications

// The list in day groups with its header, the soft-error card and the paging
// control; the skeleton while loading and the error state of a failed first load.
FocusScope {
    id: root
    required property NotificationsController controller
    property real bottomInset: 0
    signal openTask(string taskId)

    NotificationPages {
        id: pages
        navigator: OrvaneModals.navigatorOf(root)
        joinRequestsPage: joinRequestsComponent
        managePage: manageComponent
    }
    Component {
        id: joinRequestsComponent
        OrvaneJoinRequestsPage {}
    }
    Component {
        id: manageComponent
        OrvaneManagePage {}
    }
    Component {
        id: detailSheet
        NotificationDetailSheet {}
    }
    Connections {
        target: root.controller
        function onTaskOpened(taskId: string) {
            root.openTask(taskId)
        }
    }

    function showDetail(notificationId: string, allowNavigate: bool) {
        const detail = root.controller.detail(notificationId, allowNavigate)
        const controller = root.controller
        OrvaneModals.showOrvaneBottomSheet(root, detailSheet, {
            "detail": detail,
            "act": function () {
                if (detail.actionUrl.length > 0)
                    controller.openLink(detail.actionUrl)
                else if (detail.navigates)
                    controller.navigate(notificationId, pages)
            }
        })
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

    ListView {
        id: list
        objectName: "notifications-list"
        anchors.fill: parent
        visible: root.controller.hasValue
        focus: true
        keyNavigationEnabled: true
        activeFocusOnTab: true
        boundsBehavior: Flickable.DragOverBounds
        model: root.controller.rows
        spacing: 0
        Accessible.role: Accessible.List
        Accessible.name: "通知列表"
        onDragEnded: {
            if (list.contentY < list.originY - 64)
                root.controller.pullToRefresh()
        }

        header: Column {
            width: list.width
            spacing: 8
            topPadding: 12
            Item {
                x: 16
                width: parent.width - 32
                height: 40
                KitText {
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
                    pressAction: root.controller.marking ? null : function () {
                        root.controller.markEveryRead()
                    }
                }
            }
            Rectangle {
                objectName: "notifications-soft-error"
                x: 16
                width: parent.width - 32
                visible: root.controller.softError.length > 0
                height: visible ? 56 : 0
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
                        pressAction: function () {
                            root.controller.retry()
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
        }

        section.property: "dayGroup"
        section.delegate: Item {
            id: sectionHeader
            required property string section
            width: list.width
            height: 36
            KitText {
                x: 20
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: sectionHeader.section
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Tokens.palette.textSecondary
                Accessible.role: Accessible.Heading
                Accessible.name: sectionHeader.section
            }
        }

        delegate: NotificationTile {
            required property notificationRow row
            width: list.width
            notification: row
            onOpened: root.openRow(row.notificationId)
            onDetailRequested: root.showDetail(row.notificationId, true)
        }

        footer: Item {
            width: list.width
            height: (root.controller.hasMore ? 56 : 0) + root.bottomInset + 20
            QuietButton {
                objectName: "notifications-load-more"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                visible: root.controller.hasMore && !root.controller.loadingMore
                text: "更早的通知"
                Accessible.name: "更早的通知"
                pressAction: function () {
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
