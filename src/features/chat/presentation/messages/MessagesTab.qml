import QtQuick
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

    Loader {
        anchors.fill: parent
        active: !!tab.controller && !!conversationsHandle.controller && !!friendsHandle.controller
        sourceComponent: Component {
            MessagesTabBody {
                // Qt 6.4's tools do not follow a page's ids into a loader's component.
                controller: tab.controller // qmllint disable unqualified
                conversations: conversationsHandle.controller // qmllint disable unqualified
                friends: friendsHandle.controller // qmllint disable unqualified
                segment: root.segment // qmllint disable unqualified
                selectedKey: root.selectedKey // qmllint disable unqualified
                notificationsPage: root.notificationsPage // qmllint disable unqualified
                onSegmentPicked: function (s) { root.segmentPicked(s) } // qmllint disable unqualified
                onPageRequested: function (k) { root.pageRequested(k) } // qmllint disable unqualified
                onConversationOpened: function (id) { root.conversationOpened(id) } // qmllint disable unqualified
                onUserCardRequested: function (id) { root.userCardRequested(id) } // qmllint disable unqualified
                onDirectChatRequested: function (id) { tab.controller.openDirectChat(id) } // qmllint disable unqualified
            }
        }
    }
}
