pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// The banner of the in-app banner host and the important announcements it
// presents on the root navigator, where it also pushes the room and the
// reminders hub a banner opens. The frame places it once, in the host's
// banner column, and opens the tasks it asks for (also those of the task
// cards in a room it opened), the direct tasks to write and the bot pages
// of a sender's card.
Item {
    id: root
    property OrvaneNavigator navigator: null
    readonly property BannerHostController controller: handle.controller
    signal openTask(string taskId)
    // A task addressed to this user alone (the tray of a direct chat, a sender's card).
    signal openDirectTask(string userId)
    // A bot's detail page, from a sender's bot card ("Bot 设置").
    signal openBotSettings(string botId, string orvaneId, string orvaneName)
    // The bot card's "编辑资料" dialog; `card` (the UserCardSheet that asked)
    // follows it when it saved.
    signal editBotProfile(string botId, string orvaneId, Item card)

    width: parent ? parent.width : 400
    height: panel.visible ? panel.height + 4 : 0

    BannerHostHandle {
        id: handle
    }
    NotificationSheets {
        id: sheets
        // An announcement's action opens its link.
        onDetailActed: (detail) => {
            if (root.controller && detail.actionUrl.length > 0)
                root.controller.openLink(detail.actionUrl)
        }
    }
    NotificationPages {
        id: pages
        navigator: root.navigator
        joinRequestsPage: sheets.joinRequestsPage
        managePage: sheets.managePage
        computeUsagePage: sheets.computeUsagePage
        chatPage: chatPageComponent
        banners: root
    }
    BannerChatPageComponent {
        id: chatPageComponent
    }
    Binding {
        target: root.controller
        property: "pages"
        value: pages
        when: !!root.controller
    }
    Connections {
        target: root.controller
        function onOpenTask(taskId: string) {
            root.openTask(taskId)
        }
        function onOpenChat(conversationId: string, messageId: string, routeName: string) {
            pages.pushChat(routeName, conversationId, messageId)
        }
        function onOpenRemindersHub(routeName: string) {
            if (!root.navigator)
                return
            remindersRoute.name = routeName
            remindersRoute.push(root.navigator)
        }
        function onHaptic(kind: string) {
            KitRules.haptic(kind)
        }
        function onSheetChanged() {
            root.presentSheet()
        }
    }

    // A room over the rooms a banner opened (a sender's card's 发消息).
    function openRoom(conversationId: string) {
        pages.pushChat("chat", conversationId, "")
    }
    OrvanePush {
        id: remindersRoute
        lazyPage: sheets.remindersHubPage
    }

    function presentSheet() {
        // (Read through the property each time: Qt 6.4's compiled code reads a
        // property of an object held in a local from the wrong address.)
        if (!root.controller || !root.controller.sheetOpen || !root.navigator)
            return
        // Its closing (at once when it could not open) reaches the controller below.
        sheets.showDetail(root.navigator, root.controller.sheet, root.controller)
    }
    Connections {
        target: sheets.detailRequest
        function onClosed() {
            if (root.controller)
                root.controller.sheetClosed()
        }
    }

    readonly property int kind: root.controller ? root.controller.kind : BannerHostController.None
    readonly property bannerView banner: root.controller ? root.controller.banner : emptyView.value
    QtObject {
        id: emptyView
        property bannerView value
    }

    Item {
        id: panel
        objectName: "notification-banner"
        x: 10
        y: 4
        width: root.width - 20
        height: row.height + 24
        visible: root.kind !== BannerHostController.None
        Accessible.role: Accessible.Button
        Accessible.name: root.banner.title
        activeFocusOnTab: true
        Keys.onReturnPressed: root.controller.tapBanner()
        Keys.onEscapePressed: root.controller.dismiss()

        // A replacement enters anew.
        property string shownKey: root.banner.key
        onShownKeyChanged: if (visible) entrance.restart()
        SequentialAnimation {
            id: entrance
            PropertyAction { target: panel; property: "opacity"; value: 0 }
            PropertyAction { target: glass; property: "y"; value: -18 }
            ParallelAnimation {
                NumberAnimation { target: panel; property: "opacity"; to: 1; duration: 340; easing.type: Easing.OutCubic }
                NumberAnimation { target: glass; property: "y"; to: 0; duration: 340; easing.type: Easing.OutCubic }
            }
        }

        OrvaneGlass {
            id: glass
            width: parent.width
            height: parent.height
            radius: 22
        }
        TapHandler {
            onTapped: root.controller.tapBanner()
        }
        DragHandler {
            id: drag
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: {
                if (!active)
                    root.controller.dragEnded(drag.centroid.velocity.y)
            }
        }

        Row {
            id: row
            x: 14
            y: 12 + glass.y
            width: parent.width - 28
            spacing: 12

            Item {
                width: 36
                height: 36
                NotificationToneCircle {
                    visible: root.kind !== BannerHostController.Chat
                    tone: root.banner.tone
                    icon: root.banner.icon
                    size: root.kind === BannerHostController.Reminder ? 34 : 36
                    iconSize: 18
                    lightAlpha: root.kind === BannerHostController.Reminder ? 0.14 : 0.13
                    darkAlpha: root.kind === BannerHostController.Reminder ? 0.24 : 0.22
                }
                UserAvatar {
                    visible: root.kind === BannerHostController.Chat
                    size: 36
                    name: root.banner.avatarName
                    spec: root.banner.avatarPreset
                }
            }
            Column {
                width: row.width - 36 - 12 - (closeButton.visible ? 40 : 0)
                spacing: 3
                KitText {
                    width: parent.width
                    text: root.banner.title
                    wrapMode: Text.Wrap
                    maximumLineCount: root.kind === BannerHostController.Notification ? 2 : 1
                    font.pixelSize: 15
                    font.weight: root.kind === BannerHostController.Reminder ? Font.Bold : Font.DemiBold
                    color: Tokens.palette.textPrimary
                }
                KitText {
                    width: parent.width
                    text: root.banner.text
                    font.pixelSize: 13
                    color: Tokens.palette.textSecondary
                }
                Row {
                    visible: root.kind === BannerHostController.Reminder
                    anchors.right: parent.right
                    spacing: 8
                    topPadding: 6
                    NotificationChip {
                        objectName: "reminder-banner-snooze"
                        text: "延后 15m"
                        tint: Tokens.palette.textSecondary
                        onClicked: {
                            root.controller.snoozeReminder()
                        }
                    }
                    NotificationChip {
                        objectName: "reminder-banner-view"
                        text: "查看"
                        tint: Tokens.palette.accent
                        onClicked: {
                            root.controller.viewReminder()
                        }
                    }
                    NotificationChip {
                        objectName: "reminder-banner-complete"
                        text: "完成"
                        tint: Tokens.palette.success
                        emphasised: true
                        onClicked: {
                            root.controller.completeReminder()
                        }
                    }
                }
            }
            TactileIconButton {
                id: closeButton
                objectName: "notification-banner-close"
                visible: root.kind !== BannerHostController.Reminder
                size: 30
                icon: "close"
                label: "收起"
                onClicked: {
                    root.controller.dismiss()
                }
            }
        }
    }
}
