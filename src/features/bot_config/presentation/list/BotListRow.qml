import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// One bot of the space's list: its status avatar, name (with "在线"), how it
// is connected, its pill and a chevron. Consecutive rows form one card.
Pressable {
    id: row
    required property botListRow bot
    signal opened()

    objectName: "bot-row-" + row.bot.botId
    label: row.bot.name
    shape: "rect"
    pressedScale: 0.99
    onClicked: row.opened()
    width: parent ? parent.width : 320
    implicitHeight: Math.max(42, texts.implicitHeight) + 26
    height: implicitHeight

    readonly property color pillColor: row.bot.pillTone === BotListPill.Tone.success ? Tokens.palette.success
                                       : row.bot.pillTone === BotListPill.Tone.accent ? Tokens.palette.accent
                                       : row.bot.pillTone === BotListPill.Tone.danger ? Tokens.palette.danger
                                       : Tokens.palette.textTertiary

    RoundRect {
        // Rounded ends of the card: the first row's top and the last row's bottom.
        anchors.fill: parent
        color: Tokens.palette.card
        radius: (row.bot.first || row.bot.last) ? 18 : 0
        Rectangle {
            visible: !row.bot.first
            anchors.top: parent.top
            width: parent.width
            height: parent.height / 2
            color: Tokens.palette.card
        }
        Rectangle {
            visible: !row.bot.last
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.height / 2
            color: Tokens.palette.card
        }
    }
    BotStatusAvatar {
        id: avatar
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        size: 42
        name: row.bot.name
        spec: row.bot.avatarPreset
        showStatus: true
        botEnabled: row.bot.enabled
        live: row.bot.avatarOnline
        bridgeMode: row.bot.bridgeMode
    }
    Column {
        id: texts
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: pill.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Row {
            width: parent.width
            spacing: 6
            KitText {
                width: Math.min(implicitWidth, parent.width - (onlineMark.visible ? onlineMark.width + 6 : 0))
                text: row.bot.name
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Tokens.palette.textPrimary
            }
            KitText {
                id: onlineMark
                visible: row.bot.showOnline
                text: "在线"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Tokens.palette.success
            }
        }
        KitText {
            width: parent.width
            text: row.bot.subtitle
            font.pixelSize: 13
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Tokens.palette.textTertiary
        }
    }
    V2Pill {
        id: pill
        anchors.right: chevron.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        label: row.bot.pillText
        tone: row.pillColor
    }
    KitIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron-right"
        size: 18
        color: Tokens.palette.textTertiary
    }
}
