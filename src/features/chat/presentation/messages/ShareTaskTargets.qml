pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

Column {
    id: targets
    required property ShareTaskController controller
    required property FriendsController friends
    property string orvaneId: ""
    property string orvaneName: ""
    signal shared()

    Connections {
        target: targets.controller
        function onShared(conversationId: string) { targets.shared() }
    }

    GroupedSection {
        width: parent.width
        GroupedRow {
            objectName: "share-to-hall"
            width: parent ? parent.width : 0
            icon: "group"
            iconColor: Tokens.palette.accent
            title: targets.orvaneName + " · 大厅"
            subtitle: "岚驿所有成员都能看到"
            Accessible.name: targets.orvaneName + " · 大厅"
            tappable: true
            onClicked: targets.controller.shareToHall(targets.orvaneId)
            trailing: targets.controller.sharing === "hall" ? ring : null
        }
    }
    Component {
        id: ring
        KitSpinner {
            width: 16
            height: 16
            stroke: 1.4
            color: Tokens.palette.accent
        }
    }
    Item { width: 1; height: 14 }
    V2LoadingList {
        visible: targets.friends.loading && !targets.friends.hasValue
        width: parent.width
        itemCount: 2
        minCardHeight: 48
    }
    Text {
        visible: targets.friends.hasValue && roster.count === 0
        topPadding: 8
        text: "还没有好友。"
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: Tokens.palette.textTertiary
    }
    GroupedSection {
        visible: roster.count > 0
        width: parent.width
        header: "发给好友"
        Repeater {
            id: roster
            model: targets.friends.friends
            delegate: GroupedRow {
                id: friendRow
                required property friendRow friend
                objectName: "share-to-" + friendRow.friend.userId
                width: parent ? parent.width : 0
                title: friendRow.friend.shownName
                Accessible.name: friendRow.friend.shownName
                tappable: true
                onClicked: targets.controller.shareToFriend(friendRow.friend.userId)
                leading: Component {
                    UserAvatar {
                        name: friendRow.friend.shownName
                        spec: friendRow.friend.avatarPreset
                        size: 28
                    }
                }
                trailing: targets.controller.sharing === friendRow.friend.userId ? ring : null
            }
        }
    }
}
