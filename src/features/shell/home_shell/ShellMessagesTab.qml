pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell
import Orvane.Chat

// The messages tab's master pane: the conversations, friends and the
// notification center, and the friend pages and user cards they open in
// the tab's split.
Item {
    id: tab
    objectName: "messages-tab"

    readonly property HomeShellController controller: handle.controller
    readonly property SplitPaneController split: tab.controller ? tab.controller.splitFor(2) : null

    HomeShellHandle {
        id: handle
    }

    MessagesTab {
        id: messagesTab
        anchors.fill: parent
        segment: tab.controller ? tab.controller.messagesSegment : 0
        selectedKey: tab.controller && tab.split && tab.controller.wide ? tab.split.selectedKey : ""
        onSegmentPicked: function (s) { tab.controller.setMessagesSegment(s) }
        onConversationOpened: function (id) { tab.controller.openConversation(id, "") }
        onPageRequested: function (key) {
            SplitPanes.openDetail(messagesTab, key === "add-friend" ? addFriendPage.component
                                             : key === "friend-requests" ? friendRequestsPage.component
                                             : blockedUsersPage.component, key, key)
        }
        onUserCardRequested: function (userId) { tab.showUserCard(messagesTab, userId) }
        notificationsPage: shellNotifications.center
    }
    HomeShellNotifications {
        id: shellNotifications
        onOpenTask: (taskId) => tab.controller.openTask(taskId, 0)
    }

    // The friend pages, compiled when first opened, and the user card.
    AddFriendPageComponent {
        id: addFriendPage
    }
    FriendRequestsPageComponent {
        id: friendRequestsPage
    }
    BlockedUsersPageComponent {
        id: blockedUsersPage
    }
    UserCardSheetComponent {
        id: userCard
    }
    function showUserCard(from: Item, userId: string) {
        cardUser.value = userId
        cardRequest.open(from)
    }
    OrvaneBottomSheet {
        id: cardRequest
        lazyContent: userCard
        ModalProperty { id: cardUser; name: "userId" }
    }
}
