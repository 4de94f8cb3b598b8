import QtQuick
import Orvane.Design
import Orvane.Widgets

// A bot's context and cache metrics spelled out, with the two memory actions.
PaperCard {
    id: card
    objectName: "bot-context-metrics-card"
    property string caption: ""
    // {contextUsedTokens, contextWindowTokens, …} (BotStatusState.metrics), or empty.
    property alias metrics: state.metrics
    property string bridgeMode: ""
    property bool busy: false
    // Whether the page offers the two memory actions; they arrive as signals.
    property bool canCompact: false
    property bool canReset: false
    signal compactRequested()
    signal resetRequested()

    padding: 16
    cardRadius: 22
    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: "上下文与缓存"

    BotStatusState {
        id: state
        bridgeMode: card.bridgeMode
    }

    component Tile: RoundRect {
        id: tile
        required property string title
        required property string value
        required property color valueColor
        height: tileColumn.implicitHeight + 14
        radius: 10
        color: Qt.rgba(Tokens.palette.background.r, Tokens.palette.background.g, Tokens.palette.background.b,
                       Tokens.isDark ? 0.55 : 0.72)
        Accessible.role: Accessible.StaticText
        Accessible.name: tile.title + " " + tile.value
        Column {
            id: tileColumn
            x: 10
            y: 7
            spacing: 2
            Text { text: tile.title; textFormat: Text.PlainText; color: Tokens.palette.textTertiary; font: Tokens.labelFont(11, 500) }
            Text { text: tile.value; textFormat: Text.PlainText; color: tile.valueColor; font: Tokens.numberFont(14, 700) }
        }
    }

    Column {
        id: column
        width: card.width - 32
        spacing: 0
        Item {
            width: parent.width
            height: headerRow.implicitHeight
            Row {
                id: headerRow
                spacing: 6
                KitIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: "donut"; color: state.hasMetrics ? state.measureColor : Tokens.palette.accent; Accessible.ignored: true }
                Text {
                    text: "上下文与缓存"
                    textFormat: Text.PlainText
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(13.5, 700)
                    Accessible.role: Accessible.Heading
                    Accessible.name: "上下文与缓存"
                }
            }
            Text {
                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width - headerRow.implicitWidth - 8)
                visible: !StateRules.isBlank(card.caption)
                text: StateRules.trimmed(card.caption)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(12, 500)
            }
        }
        Item { width: 1; height: 10 }
        Column {
            visible: state.hasMetrics
            width: parent.width
            spacing: 0
            Item {
                width: parent.width
                height: usageRow.implicitHeight
                Row {
                    id: usageRow
                    spacing: 6
                    Text { text: state.tokensText; textFormat: Text.PlainText; color: Tokens.palette.textPrimary; font: Tokens.numberFont(14, 700) }
                    Text { text: state.usageText; textFormat: Text.PlainText; color: Tokens.palette.textSecondary; font: Tokens.numberFont(12.5, 500) }
                }
                Text {
                    anchors.right: parent.right
                    text: state.measureText
                    textFormat: Text.PlainText
                    color: state.measureColor
                    font: Tokens.numberFont(12, 600)
                }
            }
            Item { width: 1; height: 7 }
            RoundRect {
                width: parent.width
                height: 6
                radius: 3
                color: Qt.rgba(Tokens.palette.border.r, Tokens.palette.border.g, Tokens.palette.border.b, 0.35)
                RoundRect { width: parent.width * state.measure; height: 6; radius: 3; color: state.measureColor }
            }
            Item { width: 1; height: 6; visible: state.measuresUsage }
            Text {
                visible: state.measuresUsage
                width: parent.width
                wrapMode: Text.Wrap
                text: "遥控 / 令牌接入 Bot 不自动压缩，需要时在岚驿发送 /compact 或使用引擎原生命令。"
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(11, 400)
            }
            Item { width: 1; height: 10 }
            Row {
                id: tiles
                spacing: 8
                readonly property real tileWidth: (column.width - 16) / 3
                Tile { width: tiles.tileWidth; title: "最近命中"; value: state.lastCacheText; valueColor: state.lastCacheColor }
                Tile { width: tiles.tileWidth; title: "累计命中"; value: state.cumulativeCacheText; valueColor: state.cumulativeCacheColor }
                Tile { width: tiles.tileWidth; title: "累计轮次"; value: state.turnsText; valueColor: Tokens.palette.textPrimary }
            }
        }
        Text {
            visible: !state.hasMetrics
            width: parent.width
            wrapMode: Text.Wrap
            text: "对话开始后将实时显示上下文用量与缓存命中率"
            textFormat: Text.PlainText
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(12.5, 400)
        }
        Item { width: 1; height: 12; visible: actions.visible }
        Row {
            id: actions
            visible: card.canCompact || card.canReset
            width: parent.width
            spacing: 10
            readonly property int shown: (card.canCompact ? 1 : 0) + (card.canReset ? 1 : 0)
            QuietButton {
                objectName: "bot-metrics-compact-btn"
                visible: card.canCompact
                width: (actions.width - (actions.shown - 1) * 10) / Math.max(1, actions.shown)
                buttonHeight: 40
                text: "压缩记忆"
                enabled: !(card.busy)
                onClicked: card.compactRequested()
            }
            QuietButton {
                objectName: "bot-metrics-reset-btn"
                visible: card.canReset
                width: (actions.width - (actions.shown - 1) * 10) / Math.max(1, actions.shown)
                buttonHeight: 40
                text: "清空记忆"
                enabled: !(card.busy)
                onClicked: card.resetRequested()
            }
        }
    }
}
