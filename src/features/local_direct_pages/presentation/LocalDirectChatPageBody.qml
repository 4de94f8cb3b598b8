pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.LocalDirectPages

// What the private chat shows of its controller: the header, the thread and
// the composer; or only the missing-bot state when the bot is not listed.
Item {
    id: root
    required property LocalDirectChatController controller
    required property string botId

    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function openSettings(): void {
        settingsRoute.push(root)
    }
    OrvanePush {
        id: settingsRoute
        pageComponent: editorPage
        name: "local-direct-bot-edit"
        ModalProperty { name: "botId"; value: root.botId }
        onDecided: (result) => {
            if (result === "deleted") {
                root.controller.botDeleted()
                root.goBack()
            }
        }
    }
    function confirmClear(): void {
        if (!root.controller.canClear)
            return
        clearDialog.open(root)
    }
    OrvaneDialog {
        id: clearDialog
        title: "清空本机对话记录？"
        subtitle: "仅删除这台设备上的聊天记录。"
        maxWidth: 420
        ModalEntry { label: "取消"; value: false; variant: "quiet" }
        ModalEntry { label: "清空"; value: true; variant: "inkDanger" }
        onConfirmed: root.controller.clearHistory()
    }
    function sendInput(): void {
        if (root.controller.send(input.text))
            input.clear()
    }

    Connections {
        target: root.controller
        function onScrollToEndRequested() { scrollTimer.restart() }
    }
    // After the next frame, when the list is on screen: to its end, easing out.
    Timer {
        id: scrollTimer
        interval: 16
        onTriggered: {
            if (!list.visible || list.contentHeight <= list.height)
                return
            scrollAnimation.to = list.contentHeight - list.height + list.originY
            scrollAnimation.restart()
        }
    }
    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: 180
        easing.type: Easing.OutCubic
    }

    // The bot is not (or not yet) in the list.
    Item {
        anchors.fill: parent
        visible: !root.controller.botFound
        OrvaneEmptyState {
            objectName: "local-direct-chat-missing"
            width: Math.min(760, parent.width - 32)
            height: 300
            x: (parent.width - width) / 2
            y: 60
            title: "端侧 Bot 不存在"
            body: "该 Bot 可能已被删除。"
        }
        V2EditorActions {
            anchors.bottom: parent.bottom
            width: parent.width
            hasBack: true
            onBack: root.goBack()
        }
    }

    Item {
        id: page
        anchors.fill: parent
        visible: root.controller.botFound

        Item {
            id: header
            width: Math.min(760, parent.width - 32)
            x: (parent.width - width) / 2
            height: 64
            V2EditorSoftButton {
                id: back
                objectName: "local-direct-chat-back"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                label: "返回"
                icon: "back"
                onTriggered: root.goBack()
            }
            UserAvatar {
                id: avatar
                anchors.left: back.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                size: 34
                name: root.controller.botName
                spec: root.controller.botAvatar
            }
            Column {
                anchors.left: avatar.right
                anchors.leftMargin: 10
                anchors.right: actions.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: root.controller.botName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.bold: true
                    font.pixelSize: 16
                    color: Tokens.palette.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: root.controller.botName
                }
                Text {
                    width: parent.width
                    text: root.controller.botModelLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: Tokens.palette.textTertiary
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                V2EditorSoftButton {
                    objectName: "local-direct-clear-btn"
                    label: "清空对话"
                    icon: "sweep"
                    hasAction: root.controller.canClear
                    onTriggered: root.confirmClear()
                }
                V2EditorSoftButton {
                    objectName: "local-direct-settings-btn"
                    label: "设置"
                    icon: "tune"
                    onTriggered: root.openSettings()
                }
            }
        }

        Item {
            id: area
            anchors.top: header.bottom
            anchors.bottom: composer.top
            anchors.bottomMargin: 10
            width: parent.width

            V2LoadingList {
                visible: root.controller.threadLoading
                width: Math.min(760, parent.width - 32)
                x: (parent.width - width) / 2
                itemCount: 3
                minCardHeight: 56
            }
            OrvaneEmptyState {
                objectName: "local-direct-chat-empty"
                visible: !root.controller.threadLoading && root.controller.threadEmpty
                width: Math.min(760, parent.width - 32)
                height: 300
                x: (parent.width - width) / 2
                title: root.controller.botName
                body: "消息与密钥仅保存在本机。"
            }
            ListView {
                id: list
                objectName: "local-direct-messages"
                visible: !root.controller.threadLoading && !root.controller.threadEmpty
                anchors.fill: parent
                clip: true
                // Each tile keeps 12 below itself: the tiles stand 12 apart.
                spacing: 0
                model: root.controller.messages
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                Accessible.name: "对话记录"
                delegate: Item {
                    id: slot
                    required property localChatRow row
                    width: list.width
                    height: tileView.implicitHeight
                    LocalMessageTile {
                        id: tileView
                        width: Math.min(760, slot.width - 32)
                        x: (slot.width - width) / 2
                        row: slot.row
                        onReasoningToggled: root.controller.toggleReasoning(slot.row.messageId)
                        onRegenerateRequested: root.controller.regenerateLast()
                    }
                }
            }
        }

        RoundRect {
            id: composer
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: Math.min(760, parent.width - 32)
            x: (parent.width - width) / 2
            height: Math.max(56, input.implicitHeight + 16)
            radius: 18
            color: Tokens.palette.card
            CardShadowBox {
                anchors.fill: parent
                z: -1
                radius: 18
            }
            OrvaneTextArea {
                id: input
                objectName: "local-direct-chat-input"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.right: sendSlot.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                surface: "none"
                enabled: !root.controller.streaming
                placeholderText: root.controller.inputHint
                font.pixelSize: 15
                // One to five lines; Return inserts a line break.
                readonly property real lineHeight: font.pixelSize * 1.4
                height: Math.min(Math.max(implicitHeight, lineHeight + topPadding + bottomPadding),
                                 lineHeight * 5 + topPadding + bottomPadding)
                Accessible.name: root.controller.inputHint
            }
            Item {
                id: sendSlot
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: root.controller.streaming ? stopButton.implicitWidth : sendButton.implicitWidth
                height: 40
                V2EditorSoftButton {
                    id: stopButton
                    objectName: "local-direct-stop-btn"
                    visible: root.controller.streaming
                    anchors.centerIn: parent
                    label: "停止"
                    tint: Tokens.palette.danger
                    onTriggered: root.controller.stop()
                }
                V2EditorPrimaryButton {
                    id: sendButton
                    objectName: "local-direct-send-btn"
                    visible: !root.controller.streaming
                    anchors.centerIn: parent
                    label: "发送"
                    busyLabel: "处理中…"
                    onTriggered: root.sendInput()
                }
            }
        }
    }

    Component {
        id: editorPage
        LocalDirectBotEditorPage {}
    }
}
