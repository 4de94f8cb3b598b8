pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The 信笺 tab: its controller, the lists it shows, and the body once they
// are there. The home shell gives the selected segment and carries out what
// the tab asks to open.
Item {
    id: root
    objectName: "MessagesTab"
    property int segment: 0
    // The key open in the wide detail pane ("chat:" + id), framed in the list.
    property string selectedKey: ""
    // What the shell shows on the 通知 segment (the notification centre).
    property Component notificationsPage: null
    signal segmentPicked(int segment)
    // "add-friend", "friend-requests" or "blocked-users".
    signal pageRequested(string key)
    signal conversationOpened(string conversationId)
    signal userCardRequested(string userId)

    MessagesTabHandle { id: tab }
    ConversationsHandle { id: conversationsHandle }
    FriendsHandle { id: friendsHandle }
    ChatUnreadHandle { id: unread }
    PinnedConversationsHandle { id: pins }

    Connections {
        target: tab.controller
        function onDirectChatReady(conversationId: string) { root.conversationOpened(conversationId) }
    }

    KitPageHost {
        anchors.fill: parent
        ready: !!tab.controller && !!conversationsHandle.controller && !!friendsHandle.controller
        MessagesTabBody {
            controller: tab.controller
            conversations: conversationsHandle.controller
            friends: friendsHandle.controller
            segment: root.segment
            selectedKey: root.selectedKey
            notificationsPage: root.notificationsPage
            onSegmentPicked: function (s) { root.segmentPicked(s) }
            onPageRequested: function (k) { root.pageRequested(k) }
            onConversationOpened: function (id) { root.conversationOpened(id) }
            onUserCardRequested: function (id) { root.userCardRequested(id) }
            onDirectChatRequested: function (id) { tab.controller.openDirectChat(id) }
        }
    }
}
