pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Chat
import Orvane.LocalDirectPages

// One message of the private chat: the user's on the right in the accent
// colour, the bot's on the left on the card surface, with its reasoning chip,
// and copy and regenerate under a finished reply.
Item {
    id: tile
    required property localChatRow row
    property real maxWidth: 620
    signal reasoningToggled()
    signal regenerateRequested()

    readonly property real bubbleWidth: Math.min(tile.maxWidth, tile.width)
    readonly property bool hasReasoning: tile.row.reasoning !== ""
    readonly property color textColor: tile.row.isUser ? "white"
                                                       : (tile.row.isError ? Tokens.palette.danger
                                                                           : Tokens.palette.textPrimary)

    implicitHeight: column.implicitHeight + 12
    Accessible.role: Accessible.ListItem
    Accessible.name: (tile.row.isUser ? "我：" : "Bot：") + (tile.row.generating ? "正在生成…" : tile.row.content)

    Column {
        id: column
        width: tile.bubbleWidth
        x: tile.row.isUser ? tile.width - width : 0
        spacing: 6

        Pressable {
            id: chip
            objectName: "local-reasoning-chip-" + tile.row.messageId
            visible: !tile.row.isUser && tile.hasReasoning
            width: chipRow.implicitWidth + 20
            height: 28
            shape: "stadium"
            label: tile.row.reasoningLabel
            Accessible.name: tile.row.reasoningLabel
            onClicked: tile.reasoningToggled()
            RoundRect {
                anchors.fill: parent
                radius: height / 2
                color: Tokens.palette.fill
            }
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "thinking"
                    size: 14
                    color: Tokens.palette.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.row.reasoningLabel
                    textFormat: Text.PlainText
                    color: Tokens.palette.textSecondary
                    font.pixelSize: 12
                }
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-right"
                    size: 12
                    rotation: tile.row.reasoningOpen ? -90 : 90
                    color: Tokens.palette.textSecondary
                }
            }
        }
        TextEdit {
            objectName: "local-reasoning-text-" + tile.row.messageId
            visible: chip.visible && tile.row.reasoningOpen
            width: parent.width
            text: tile.row.reasoning
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Tokens.palette.textSecondary
            font.pixelSize: 13
            Accessible.name: "深度思考过程"
        }

        Item {
            id: bubbleSlot
            width: parent.width
            height: bubble.height
            CardShadowBox {
                visible: !tile.row.isUser
                x: bubble.x
                width: bubble.width
                height: bubble.height
                radius: 16
            }
            RoundRect {
                id: bubble
                readonly property real textWidth: Math.min(tile.bubbleWidth - 28,
                                                           tile.row.generating ? generating.implicitWidth
                                                                               : Math.max(markdown.implicitWidth, 1))
                x: tile.row.isUser ? parent.width - width : 0
                width: textWidth + 28
                height: (tile.row.generating ? generating.implicitHeight : markdown.implicitHeight) + 20
                radius: 16
                color: tile.row.isUser ? Tokens.palette.accent
                                       : (tile.row.isError ? Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g,
                                                                     Tokens.palette.danger.b, 0.12)
                                                           : Tokens.palette.card)
                Text {
                    id: generating
                    visible: tile.row.generating
                    x: 14
                    y: 10
                    text: "正在生成…"
                    textFormat: Text.PlainText
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(14.5, 400)
                }
                ChatMarkdown {
                    id: markdown
                    objectName: "local-message-text-" + tile.row.messageId
                    visible: !tile.row.generating
                    x: 14
                    y: 10
                    width: bubble.textWidth
                    grownFrom: tile.row.contentGrownFrom
                    text: tile.row.content
                    fontSize: 14.5
                    textColor: tile.textColor
                    accent: tile.row.isUser ? "white" : Tokens.palette.accent
                    accentBubble: tile.row.isUser
                    // A long reply makes items only for the blocks in view.
                    windowed: true
                }
            }
        }

        Row {
            visible: tile.row.canCopy
            spacing: 8
            V2CopyButton {
                objectName: "local-copy-" + tile.row.messageId
                label: "复制回复"
                textToCopy: tile.row.content
            }
            V2EditorSoftButton {
                objectName: "local-regenerate-" + tile.row.messageId
                visible: tile.row.canRegenerate
                label: "重新生成"
                icon: "refresh"
                onTriggered: tile.regenerateRequested()
            }
        }
    }
}
