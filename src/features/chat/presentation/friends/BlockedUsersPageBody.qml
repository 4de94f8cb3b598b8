pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

FriendPageFrame {
    id: body
    required property BlockedUsersController controller

    refreshable: true
    onRefreshRequested: body.controller.reload()
    refreshing: body.controller.loading

    VurirePageTitle {
        width: parent.width
        title: "黑名单"
    }
    Item { width: 1; height: 16 }
    V2LoadingList {
        visible: body.controller.loading
        width: parent.width
        itemCount: 2
        minCardHeight: 56
    }
    V2ErrorState {
        visible: !body.controller.loading && body.controller.listError !== ""
        width: parent.width
        title: "没有加载出来"
        error: body.controller.listErrorInfo
        onRetry: body.controller.reload()
    }
    V2EmptyState {
        objectName: "blocked-empty"
        visible: !body.controller.loading && body.controller.listError === "" && body.controller.count === 0
        width: parent.width
        title: "黑名单为空"
        icon: "blocked"
    }
    GroupedSection {
        visible: body.controller.count > 0
        width: parent.width
        Repeater {
            model: body.controller.users
            delegate: BlockedUserRow {
                id: row
                required property blockedUserRow blocked
                objectName: "blocked-" + row.blocked.userId
                width: parent ? parent.width : 0
                name: row.blocked.displayName
                avatarPreset: row.blocked.avatarPreset
                subtitle: "用户 ID " + row.blocked.userCode
                acting: body.controller.acting.busy
                onUnblockRequested: (anchor) => body.confirmUnblock(anchor, row.blocked.userId, row.blocked.displayName)
            }
        }
    }

    function confirmUnblock(anchor: Item, userId: string, name: string) {
        unblockConfirm.title = "把 " + name + " 移出黑名单？"
        unblockConfirm.key = userId
        unblockConfirm.tag = name
        unblockConfirm.open(anchor)
    }
    OrvanePopconfirm {
        id: unblockConfirm
        message: "TA 将可以再次搜到你、向你申请好友。"
        confirmLabel: "移出"
        onConfirmed: body.controller.unblock(unblockConfirm.key, unblockConfirm.tag)
    }
}
