pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Presence

// The friends segment: the two quick tiles (new requests, the block list)
// and the roster with a message button on each friend.
Flickable {
    id: segment
    required property MessagesTabController controller
    required property FriendsController friends
    signal pageRequested(string key)
    signal userCardRequested(string userId)
    signal directChatRequested(string userId)

    contentHeight: column.height + 40
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    onDragEnded: if (segment.verticalOvershoot < -40) segment.controller.refreshFriends()

    Column {
        id: column
        x: 16
        y: 24
        width: segment.width - 32
        Row {
            width: parent.width
            spacing: 10
            QuickTile {
                objectName: "friends-requests"
                width: (parent.width - 10) / 2
                icon: "envelope"
                label: "新的申请"
                tone: Tokens.palette.danger
                count: segment.controller.friendRequests
                onActivated: segment.pageRequested("friend-requests")
            }
            QuickTile {
                objectName: "friends-blocked"
                width: (parent.width - 10) / 2
                icon: "blocked"
                label: "黑名单"
                tone: Tokens.palette.textSecondary
                count: 0
                onActivated: segment.pageRequested("blocked-users")
            }
        }
        Item { width: 1; height: 6 }
        V2LoadingList {
            visible: segment.friends.loading && !segment.friends.hasValue
            width: parent.width
            itemCount: 3
            minCardHeight: 52
        }
        V2ErrorState {
            visible: !segment.friends.loading && !segment.friends.hasValue && segment.friends.error !== ""
            width: parent.width
            title: "没有加载出来"
            error: StateRules.fromScriptError(segment.friends.error, "")
            onRetry: segment.controller.retryFriends()
        }
        V2EmptyState {
            objectName: "friends-empty"
            visible: segment.friends.hasValue && roster.count === 0
            width: parent.width
            title: "暂无好友"
            icon: "group"
        }
        Item { width: 1; height: 14; visible: roster.count > 0 }
        VurireSectionTitle {
            visible: roster.count > 0
            x: 2
            width: parent.width - 2
            title: "好友名册"
            count: roster.count
        }
        Item { width: 1; height: 10; visible: roster.count > 0 }
        GroupedSection {
            visible: roster.count > 0
            width: parent.width
            Repeater {
                id: roster
                model: segment.friends.friends
                delegate: FriendRosterRow {
                    id: friendRow
                    required property friendRow friend
                    objectName: "friend-" + friendRow.friend.userId
                    width: parent ? parent.width : 0
                    userId: friendRow.friend.userId
                    shownName: friendRow.friend.shownName
                    avatarPreset: friendRow.friend.avatarPreset
                    title: friendRow.friend.shownName
                    subtitle: friendRow.friend.remark !== "" ? friendRow.friend.displayName : ""
                    onClicked: segment.userCardRequested(friendRow.friend.userId)
                    onMessageRequested: segment.directChatRequested(friendRow.friend.userId)
                }
            }
        }
    }
}
