pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Bots

// The bot card: status, mode and space; the context metrics with the memory
// actions; the local bridge console for a bot on a member's computer; and
// the profile and settings shortcuts for those who may manage the bot.
Column {
    id: view
    required property BotCardController controller
    property bool inSheet: true
    // The hall's actions a bot's console posts its commands through, with the
    // bot's user id; none outside a hall.
    property ChatRoomActionsController botCommands: null
    property string botUserId: ""
    signal closeRequested()
    signal settingsRequested(string botId, string orvaneId, string orvaneName)
    signal profileEditRequested(string botId, string orvaneId)

    readonly property botCardView card: view.controller.view
    readonly property bool busy: view.controller.acting.busy
    readonly property bool canSend: !!view.botCommands

    function toneOf(name: string): color {
        if (name === "positive")
            return Tokens.palette.success
        if (name === "danger")
            return Tokens.palette.danger
        if (name === "tertiary")
            return Tokens.palette.textTertiary
        return Tokens.palette.accent
    }
    // Posts a console command: the sheet closes first so the hall is in view.
    function send(text: string) {
        if (!view.canSend || view.busy || text === "")
            return
        if (view.inSheet)
            view.closeRequested()
        view.botCommands.sendBotCommandNow(view.botUserId, text)
    }
    function confirmReset() {
        resetConfirm.title = "清空「" + view.controller.displayName + "」的对话记忆？"
        resetConfirm.open(view)
    }
    OrvaneConfirm {
        id: resetConfirm
        message: "将开启新上下文，大厅历史消息不受影响。"
        confirmLabel: "清空记忆"
        destructive: true
        onConfirmed: view.controller.resetContext()
    }

    objectName: "bot-card"
    spacing: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: view.controller.displayName

    PaperCard {
        width: view.width
        padding: 16
        cardRadius: 22
        Row {
            width: parent.width
            spacing: 14
            BotStatusAvatar {
                size: 52
                name: view.controller.displayName
                spec: view.controller.avatarPreset
                metrics: view.controller.metrics
                botEnabled: view.card.enabled
                live: view.card.live
                bridgeMode: view.card.mode
                showStatus: true
                showCache: true
            }
            Column {
                width: parent.width - 52 - 14
                spacing: 0
                Row {
                    width: parent.width
                    spacing: 0
                    KitText {
                        objectName: "bot-card-name"
                        width: Math.min(implicitWidth, parent.width - modePill.width - 8
                                        - (statusPill.visible ? statusPill.width + 6 : 0))
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.controller.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Tokens.palette.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: view.controller.displayName
                    }
                    Item { width: 8; height: 1 }
                    V2Pill {
                        id: modePill
                        objectName: "bot-card-mode-pill"
                        anchors.verticalCenter: parent.verticalCenter
                        label: view.card.modePill
                        tone: view.toneOf(view.card.modePillTone)
                        filled: false
                        Accessible.name: view.card.modePill
                    }
                    Item { width: 6; height: 1; visible: statusPill.visible }
                    V2Pill {
                        id: statusPill
                        objectName: "bot-card-status-pill"
                        visible: view.card.statusPill
                        anchors.verticalCenter: parent.verticalCenter
                        label: view.card.statusLabel
                        tone: view.toneOf(view.card.statusTone)
                        filled: view.card.online
                        Accessible.name: view.card.statusLabel
                    }
                }
                Item { width: 1; height: 4 }
                KitText {
                    width: parent.width
                    text: view.card.spaceLine
                    textFormat: Text.PlainText
                    font: Tokens.labelFont(12.5, 400)
                    color: Tokens.palette.textTertiary
                    elide: Text.ElideRight
                }
                Item { width: 1; height: 6; visible: view.controller.description !== "" }
                KitText {
                    visible: view.controller.description !== ""
                    width: parent.width
                    text: view.controller.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.labelFont(13.5, 400)
                    color: Tokens.palette.textSecondary
                }
            }
        }
    }

    Item { width: 1; height: 12; visible: view.card.metricsCard }
    BotContextMetricsCard {
        visible: view.card.metricsCard
        width: view.width
        caption: view.card.modelLabel
        metrics: view.controller.metrics
        bridgeMode: view.card.liveMode
        busy: view.busy
        canCompact: view.card.canCompact
        canReset: view.card.canReset
        onCompactRequested: view.controller.compact()
        onResetRequested: view.confirmReset()
    }

    // The local bridge console.
    Item { width: 1; height: 14; visible: view.card.console }
    GroupedSection {
        visible: view.card.console
        width: view.width
        header: "本地遥控控制台"
        GroupedRow {
            objectName: "bot-console-status-row"
            icon: "terminal"
            iconColor: view.card.consoleReady ? Tokens.palette.success : Tokens.palette.textTertiary
            title: view.card.consoleTitle
            subtitle: view.card.consoleSubtitle
            chevron: false
            QuietButton {
                objectName: "bot-console-stop-button"
                visible: view.canSend
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "急停"
                icon: "close"
                buttonHeight: 40
                enabled: !view.busy
                onClicked: view.send(view.controller.consoleCommand("stop", ""))
            }
        }
        GroupedRow {
            objectName: "bot-console-workspace-row"
            visible: view.card.workspace
            icon: "storage"
            iconColor: Tokens.palette.success
            title: view.card.workspaceTitle
            subtitle: view.card.workspacePath
            chevron: false
        }
    }

    Item { width: 1; height: 14; visible: view.card.sessions }
    GroupedSection {
        visible: view.card.sessions
        width: view.width
        header: "本 Bot 岚驿会话"
        GroupedRow {
            objectName: "bot-console-new-session"
            icon: "plus"
            iconColor: Tokens.palette.accent
            title: "新建原生会话"
            subtitle: "开启新对话，保留过往会话"
            tappable: view.canSend
            onClicked: view.send(view.controller.consoleCommand("new", ""))
        }
        Repeater {
            model: view.controller.sessions
            delegate: GroupedRow {
                id: sessionRow
                required property botConsoleSessionRow session
                objectName: "bot-console-session-" + sessionRow.session.position
                icon: "clock"
                iconColor: sessionRow.session.current ? Tokens.palette.accent : Tokens.palette.textSecondary
                title: sessionRow.session.title
                subtitle: sessionRow.session.subtitle
                trailingIcon: sessionRow.session.current ? "check" : ""
                chevron: false
               
                tappable: view.canSend
                onClicked: {
                    view.send(view.controller.consoleCommand("resume", sessionRow.session.sessionId))
                }
                // qmllint enable unqualified
            }
        }
    }

    Item { width: 1; height: view.controller.canManage ? 14 : 12 }
    Row {
        visible: view.controller.canManage
        width: view.width
        spacing: 10
        InkButton {
            objectName: "bot-card-edit-profile"
            width: (parent.width - 10) / 2
            text: "编辑资料"
            icon: "edit"
            buttonHeight: 48
            enabled: !view.busy
            onClicked: {
                if (!view.busy)
                    view.profileEditRequested(view.controller.botId, view.controller.orvaneId)
            }
        }
        QuietButton {
            objectName: "bot-card-open-settings"
            width: (parent.width - 10) / 2
            text: "Bot 设置"
            icon: "filter"
            buttonHeight: 40
            enabled: !view.busy
            anchors.verticalCenter: parent.verticalCenter
            onClicked: {
                if (view.busy)
                    return
                if (view.inSheet)
                    view.closeRequested()
                view.settingsRequested(view.controller.botId, view.controller.orvaneId, view.controller.orvaneName)
            }
        }
    }
    KitText {
        visible: !view.controller.canManage
        width: view.width
        text: view.card.hint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Tokens.labelFont(12.5, 400)
        color: Tokens.palette.textTertiary
    }
}
