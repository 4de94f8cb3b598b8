pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

FriendPageFrame {
    id: body
    required property FriendRequestsController requests
    required property FriendRequestsPageController controller
    signal userCardRequested(string userId)

    refreshable: true
    onRefreshRequested: body.controller.reload()
    refreshing: body.requests.loading

    Connections {
        target: body.controller
        function onRequestAccepted(requestId: string) { ConfettiBurst.fire(body, 20) }
    }

    VurirePageTitle {
        width: parent.width
        title: "新的申请"
        count: incoming.count
    }
    Item { width: 1; height: 16 }
    V2LoadingList {
        visible: body.requests.loading && !body.requests.hasValue
        width: parent.width
        itemCount: 2
        minCardHeight: 72
    }
    V2ErrorState {
        visible: !body.requests.loading && !body.requests.hasValue && body.requests.error !== ""
        width: parent.width
        title: "没有加载出来"
        error: StateRules.fromScriptError(body.requests.error, "")
        onRetry: body.controller.reload()
    }
    Item { width: 1; height: 40; visible: body.requests.hasValue && incoming.count === 0 && outgoing.count === 0 }
    V2EmptyState {
        objectName: "friend-requests-empty"
        visible: body.requests.hasValue && incoming.count === 0 && outgoing.count === 0
        width: parent.width
        title: "暂无好友申请"
        body: "收到的和发出的好友申请都会显示在这里。"
        icon: "envelope"
    }
    GroupedSection {
        visible: incoming.count > 0
        width: parent.width
        header: "收到的"
        Repeater {
            id: incoming
            model: body.requests.incoming
            delegate: Item {
                id: entry
                required property friendRequestRow request
                readonly property bool busy: body.controller.busyRequests.length >= 0 && body.controller.isBusy(entry.request.requestId)
                width: parent ? parent.width : 0
                height: Math.max(64, texts.implicitHeight + 24)
                Accessible.role: Accessible.ListItem
                Accessible.name: entry.request.displayName
                Row {
                    x: 14
                    y: 12
                    width: parent.width - 26
                    spacing: 12
                    UserAvatar {
                        name: entry.request.displayName
                        spec: entry.request.avatarPreset
                        size: 40
                        TapHandler { onTapped: body.userCardRequested(entry.request.userId) }
                    }
                    Column {
                        id: texts
                        width: parent.width - 40 - 12 - reject.width - accept.width - 8 - 6 - 12
                        Text {
                            width: parent.width
                            text: entry.request.displayName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Tokens.palette.textPrimary
                        }
                        Text {
                            width: parent.width
                            text: entry.request.message !== "" ? entry.request.message : "请求添加你为好友"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: Tokens.palette.textSecondary
                        }
                        TapHandler { onTapped: body.userCardRequested(entry.request.userId) }
                    }
                    QuietButton {
                        id: reject
                        text: "拒绝"
                        buttonHeight: 34
                        enabled: !entry.busy
                        onClicked: body.controller.reject(entry.request.requestId)
                    }
                    InkButton {
                        id: accept
                        objectName: "friend-request-accept-" + entry.request.requestId
                        text: "同意"
                        buttonHeight: 34
                        enabled: !entry.busy
                        busy: entry.busy
                        onClicked: body.controller.accept(entry.request.requestId)
                    }
                }
            }
        }
    }
    Item { width: 1; height: 18; visible: incoming.count > 0 && outgoing.count > 0 }
    GroupedSection {
        visible: outgoing.count > 0
        width: parent.width
        header: "我发出的"
        Repeater {
            id: outgoing
            model: body.requests.outgoing
            delegate: SentRequestRow {
                id: sent
                required property friendRequestRow request
                objectName: "friend-request-sent-" + sent.request.requestId
                width: parent ? parent.width : 0
                name: sent.request.displayName
                avatarPreset: sent.request.avatarPreset
                subtitle: sent.request.message
                value: sent.request.statusLabel
                pending: sent.request.pending
                busy: body.controller.busyRequests.length >= 0 && body.controller.isBusy(sent.request.requestId)
                onClicked: body.userCardRequested(sent.request.userId)
                onWithdrawRequested: body.controller.withdraw(sent.request.requestId)
            }
        }
    }
}
