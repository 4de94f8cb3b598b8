import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Presence

// The card itself: who the account is, and what its relation to the
// signed-in user offers. Every control is disabled while an action runs.
Column {
    id: view
    required property UserCardController controller
    property bool inSheet: true
    signal directChatOpened(string conversationId)
    signal returnedToRoom()
    signal taskRequested(string userId)

    readonly property userCardInfo card: view.controller.card
    readonly property userCardControls controls: view.controller.controls
    readonly property bool hasCard: view.controller.hasCard

    spacing: 0
    Connections {
        target: view.controller
        function onRequestAccepted() { ConfettiBurst.fire(view, 20) }
        function onDirectChatReady(conversationId: string, alreadyOpen: bool) {
            if (alreadyOpen)
                view.returnedToRoom()
            else
                view.directChatOpened(conversationId)
        }
    }

    V2LoadingList {
        visible: !view.hasCard && view.controller.failure === ""
        width: parent.width
        itemCount: 2
        minCardHeight: 56
    }
    V2ErrorState {
        visible: !view.hasCard && view.controller.failure !== ""
        width: parent.width
        title: "没有加载出来"
        error: view.controller.failureInfo
        onRetry: view.controller.retry()
    }

    PaperCard {
        visible: view.hasCard
        width: parent.width
        padding: 16
        cardRadius: 22
        Row {
            width: parent.width
            spacing: 14
            UserAvatar {
                name: view.card.displayName
                spec: view.card.avatarPreset
                size: 52
            }
            Column {
                width: parent.width - 52 - 14 - (copy.visible ? 54 : 0)
                spacing: 2
                Text {
                    objectName: "card-name"
                    width: parent.width
                    text: view.card.shownName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Tokens.palette.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: view.card.shownName
                }
                PresenceLabel {
                    userId: view.card.userId
                    textSize: 12
                    dotSize: 6.5
                }
                Text {
                    visible: view.card.remark !== ""
                    text: "昵称：" + view.card.displayName
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Tokens.palette.textSecondary
                }
                Row {
                    spacing: 0
                    topPadding: 4
                    Text {
                        text: "用户 ID "
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Tokens.palette.textTertiary
                    }
                    TextEdit {
                        text: view.card.userCode
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        cursorVisible: false
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Tokens.palette.textPrimary
                        Accessible.name: "用户 ID " + view.card.userCode
                    }
                }
            }
            CopyIconButton {
                id: copy
                visible: view.card.userCode !== ""
                text: view.card.userCode
                label: "复制用户 ID"
                size: 40
            }
        }
    }

    Item { width: 1; height: 14; visible: view.hasCard }

    // The relation's controls.
    Item {
        visible: view.hasCard
        width: parent.width
        height: view.controls.primary === UserCardController.SelfNote ? selfNote.implicitHeight : primaryRow.height
        Text {
            id: selfNote
            visible: view.controls.primary === UserCardController.SelfNote
            text: "这是你自己"
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Tokens.palette.textTertiary
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Row {
            id: primaryRow
            width: parent.width
            spacing: view.controls.primary === UserCardController.Answer ? 10 : 8
            InkButton {
                objectName: "card-send-message"
                visible: view.controls.primary === UserCardController.FriendActions
                width: (parent.width - 8) / 2
                text: "发私信"
                icon: "send"
                enabled: view.controls.primaryEnabled
                onClicked: view.controller.openDirectChat()
            }
            QuietButton {
                objectName: "card-send-task"
                visible: view.controls.primary === UserCardController.FriendActions
                width: (parent.width - 8) / 2
                text: "发任务"
                icon: "checklist"
                enabled: view.controls.primaryEnabled
                onClicked: view.taskRequested(view.card.userId)
            }
            QuietButton {
                id: withdraw
                objectName: "card-withdraw"
                visible: view.controls.primary === UserCardController.Withdraw
                width: parent.width
                text: "已申请 · 撤回申请"
                icon: "clock"
                enabled: view.controls.primaryEnabled
                onClicked: view.confirmWithdraw(withdraw)
            }
            QuietButton {
                objectName: "card-reject"
                visible: view.controls.primary === UserCardController.Answer
                width: (parent.width - 10) / 2
                text: "拒绝"
                enabled: view.controls.primaryEnabled
                onClicked: view.controller.reject()
            }
            InkButton {
                objectName: "card-accept"
                visible: view.controls.primary === UserCardController.Answer
                width: (parent.width - 10) / 2
                text: "同意"
                enabled: view.controls.primaryEnabled
                onClicked: view.controller.accept()
            }
            QuietButton {
                objectName: "card-unblock"
                visible: view.controls.primary === UserCardController.Unblock
                width: parent.width
                text: "移出黑名单"
                icon: "blocked"
                enabled: view.controls.primaryEnabled
                onClicked: view.controller.unblock()
            }
            InkButton {
                objectName: "card-add-friend"
                visible: view.controls.primary === UserCardController.Add
                width: parent.width
                text: "加为好友"
                icon: "plus"
                enabled: view.controls.primaryEnabled
                onClicked: view.askNote()
            }
        }
    }

    Item { width: 1; height: 12; visible: view.hasCard && view.controls.friendRows }
    GroupedSection {
        visible: view.hasCard && view.controls.friendRows
        width: parent.width
        enabled: view.controls.secondaryEnabled
        GroupedRow {
            objectName: "card-remark"
            width: parent ? parent.width : 0
            title: "设置备注"
            icon: "edit"
            value: view.card.remark
            Accessible.name: "设置备注"
            tappable: true
            onClicked: view.askRemark()
        }
        GroupedRow {
            objectName: "card-remove-friend"
            width: parent ? parent.width : 0
            title: "删除好友"
            icon: "trash"
            destructive: true
            Accessible.name: "删除好友"
            tappable: true
            onClicked: {
                removeConfirm.open(view)
            }
        }
    }

    Item { width: 1; height: 10; visible: view.hasCard && view.controls.blockAndReport }
    Row {
        visible: view.hasCard && view.controls.blockAndReport
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        QuietButton {
            objectName: "card-block"
            text: "加入黑名单"
            buttonHeight: 34
            enabled: view.controls.secondaryEnabled
            onClicked: {
                blockConfirm.open(view)
            }
        }
        QuietButton {
            objectName: "card-report-user"
            text: "举报"
            buttonHeight: 34
            enabled: view.controls.secondaryEnabled
            onClicked: view.reportRequested(view.card.userId, view.card.displayName)
        }
    }
    signal reportRequested(string userId, string displayName)

    function askNote() {
        noteInput.open(view)
    }
    OrvaneTextInput {
        id: noteInput
        title: "添加好友"
        hint: "可选，例如：我是晨星岚驿的林小满"
        maxLength: 100
        confirmLabel: "发送申请"
        allowEmpty: true
        onDecided: (text) => view.controller.addFriend(text)
    }
    function askRemark() {
        remarkInput.initialValue = view.card.remark
        remarkInput.open(view)
    }
    OrvaneTextInput {
        id: remarkInput
        title: "设置备注"
        hint: "只有你自己能看到"
        maxLength: 40
        confirmLabel: "保存"
        allowEmpty: true
        onDecided: (text) => view.controller.setRemark(text)
    }
    function confirmWithdraw(anchor: Item) {
        withdrawConfirm.open(anchor)
    }
    OrvanePopconfirm {
        id: withdrawConfirm
        title: "撤回好友申请？"
        confirmLabel: "撤回"
        onConfirmed: view.controller.withdraw()
    }
    OrvaneConfirm {
        id: removeConfirm
        title: "删除好友"
        message: "将从双方好友列表移除，保留聊天记录。"
        confirmLabel: "删除"
        destructive: true
        onConfirmed: view.controller.removeFriend()
    }
    OrvaneConfirm {
        id: blockConfirm
        title: "加入黑名单"
        message: "对方将无法搜索或私信你，并解除好友关系。"
        confirmLabel: "拉黑"
        destructive: true
        onConfirmed: view.controller.block()
    }
}
