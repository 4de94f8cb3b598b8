pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.LocalHosts

// One bot this computer's daemon runs: the status dot, the name, the engine
// pill and the status; the space and workspace; the last error; pause or
// resume and restart.
Item {
    id: row
    required property hostBotRow bot
    signal pauseOrResume()
    signal restart()

    function toneColor(tone: int): color {
        return tone === HostConsoleTone.Success ? Tokens.palette.success
             : tone === HostConsoleTone.Accent ? Tokens.palette.accent
             : tone === HostConsoleTone.Danger ? Tokens.palette.danger
             : Tokens.palette.textTertiary
    }
    readonly property color statusColor: row.toneColor(row.bot.tone)

    width: parent ? parent.width : 320
    implicitHeight: Math.max(54, texts.implicitHeight + 20)
    height: implicitHeight
    Accessible.role: Accessible.ListItem
    Accessible.name: row.bot.name

    RoundRect {
        id: dot
        x: 20
        y: 18
        width: 8
        height: 8
        radius: 4
        color: row.statusColor
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 40
        anchors.right: buttons.left
        anchors.rightMargin: 8
        y: 10
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            KitText {
                id: nameText
                width: Math.min(implicitWidth, parent.width - pill.width - statusText.width - 12)
                text: row.bot.name
                color: Tokens.palette.textPrimary
                font: Tokens.labelFont(15, 500)
            }
            V2Pill {
                id: pill
                anchors.verticalCenter: nameText.verticalCenter
                label: row.bot.engineLabel
                tone: Tokens.palette.accent
            }
            KitText {
                id: statusText
                objectName: "host-bot-status-" + row.bot.botId
                anchors.verticalCenter: nameText.verticalCenter
                text: row.bot.statusText
                color: row.statusColor
                font: Tokens.labelFont(12.5, 600)
            }
        }
        KitText {
            visible: row.bot.place !== ""
            width: parent.width
            text: row.bot.place
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(12.5, 400)
        }
        KitText {
            visible: row.bot.lastError !== ""
            width: parent.width
            text: row.bot.lastError
            color: Tokens.palette.danger
            font: Tokens.labelFont(12.5, 400)
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Pressable {
            id: pauseButton
            objectName: "host-bot-pause-" + row.bot.botId
            width: 36
            height: 36
            shape: "circle"
            pressedScale: 0.9
            label: row.bot.paused ? "恢复运行" : "暂停"
            Accessible.name: pauseButton.label
            onClicked: row.pauseOrResume()
            KitIcon {
                visible: row.bot.paused
                anchors.centerIn: parent
                name: "play"
                size: 18
                color: Tokens.palette.textSecondary
            }
            Row {
                visible: !row.bot.paused
                anchors.centerIn: parent
                spacing: 4
                RoundRect { width: 3.5; height: 13; radius: 1.5; color: Tokens.palette.textSecondary }
                RoundRect { width: 3.5; height: 13; radius: 1.5; color: Tokens.palette.textSecondary }
            }
            OrvaneToolTip {
                target: pauseButton
                text: pauseButton.label
            }
        }
        TactileIconButton {
            objectName: "host-bot-restart-" + row.bot.botId
            size: 36
            iconSize: 18
            icon: "refresh"
            iconColor: Tokens.palette.textSecondary
            label: "重启引擎"
            onClicked: row.restart()
        }
    }
}
