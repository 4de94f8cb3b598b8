import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// The banner's pill: a lock, "待确认（n）" in the warning colour for an
// approval (the accent otherwise), the bot and the subject, a chevron.
Item {
    id: root
    required property OrvaneBotInteractionsNotifier list
    required property GlobalBotInteractionHostController host
    readonly property botInteractionRow first: root.list.first
    readonly property color tone: root.first.approval ? Tokens.palette.warning : Tokens.palette.accent

    implicitHeight: root.list.count > 0 ? 40 : 0
    visible: root.list.count > 0

    Pressable {
        objectName: "chat-bot-interaction-banner"
        width: Math.min(root.width, 440)
        height: 40
        anchors.horizontalCenter: parent.horizontalCenter
        shape: "stadium"
        label: countText.text + " " + lineText.text
        action: function () { root.host.openSpaceSheet(root.first.orvaneId, root.first.interactionId) }

        OrvaneGlass {
            anchors.fill: parent
            radius: 20
            Row {
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                KitText {
                    text: "🔒"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: root.tone
                }
                KitText {
                    id: countText
                    text: "待确认（" + root.list.count + "）"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: root.tone
                }
                KitText {
                    id: lineText
                    width: parent.width - 8 * 3 - 16 - countText.implicitWidth - chevron.implicitWidth
                    text: root.first.botName + " · " + root.first.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    color: Tokens.palette.textPrimary
                }
                KitText {
                    id: chevron
                    text: "›"
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Tokens.palette.textTertiary
                }
            }
        }
    }
}
