pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

FriendPageFrame {
    id: body
    required property AddFriendController controller
    signal taskRequested(string userId)

    VurirePageTitle {
        width: parent.width
        title: "添加好友"
    }
    Item { width: 1; height: 16 }
    Row {
        width: parent.width
        spacing: 10
        OrvaneTextField {
            id: query
            objectName: "add-friend-query"
            width: parent.width - find.width - 10
            height: 48
            focus: true
            maximumLength: 64
            inputMethodHints: Qt.ImhUppercaseOnly
            placeholderText: "例如 K7QM2XPA"
            Accessible.name: "用户 ID"
            leftPadding: 40
            onAccepted: body.controller.search(query.text)
            KitIcon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                size: 18
                name: "search"
                color: Tokens.palette.textTertiary
            }
            Component.onCompleted: query.forceActiveFocus()
        }
        InkButton {
            id: find
            objectName: "add-friend-search"
            text: "查找"
            buttonHeight: 48
            enabled: !body.controller.searching
            busy: body.controller.searching
            onClicked: body.controller.search(query.text)
        }
    }
    Item { width: 1; height: 16 }
    Text {
        visible: body.controller.error !== ""
        width: parent.width
        text: body.controller.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Tokens.palette.danger
    }
    KitPageHost {
        width: parent.width
        ready: body.controller.foundUserId !== ""
        Item {
            id: foundHolder
            width: parent ? parent.width : 0
            implicitHeight: foundCard.implicitHeight
            height: implicitHeight
            UserCardHandle {
                id: found
                key: body.controller.foundUserId
            }
            KitPageHost {
                id: foundCard
                width: parent.width
                ready: !!found.controller
                UserCardView {
                    controller: found.controller
                    inSheet: false
                    onTaskRequested: (id) => body.taskRequested(id)
                }
            }
        }
    }
    Item { width: 1; height: 28 }
    GroupedSection {
        objectName: "add-friend-my-code"
        visible: body.controller.myUserCode !== ""
        width: parent.width
        header: "我的用户 ID"
        UserCodeRow {
            code: body.controller.myUserCode
            subtitle: body.controller.myUserCodeHint
        }
    }
}
