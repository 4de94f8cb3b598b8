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

    implicitHeight: root.list.count > 0 ? pill.height : 0
    visible: root.list.count > 0

    Pressable {
        id: pill
        objectName: "chat-bot-interaction-banner"
        width: Math.min(root.width, 440)
        height: content.implicitHeight + 16
        anchors.horizontalCenter: parent.horizontalCenter
        shape: "rect"
        pressedScale: 0.99
        label: countText.text + " " + lineText.text
        onClicked: root.host.openSpaceSheet(root.first.orvaneId, root.first.interactionId)

        CardShadowBox {
            visible: !Tokens.isDark
            anchors.fill: parent
            radius: 16
        }
        RoundRect {
            anchors.fill: parent
            radius: 16
            color: Qt.rgba(Tokens.palette.card.r, Tokens.palette.card.g, Tokens.palette.card.b, Tokens.isDark ? 0.94 : 0.97)
            border.width: 1
            border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.45)
        }
        Row {
            id: content
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                size: 15
                name: "lock"
                color: root.tone
            }
            Item {
                width: 6
                height: 1
            }
            KitText {
                id: countText
                anchors.verticalCenter: parent.verticalCenter
                text: "待确认（" + root.list.count + "）"
                font: Tokens.labelFont(12.5, 700)
                color: root.tone
            }
            Item {
                width: 6
                height: 1
            }
            KitText {
                id: lineText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, content.width - 15 - 6 - countText.implicitWidth - 6 - 4 - 16)
                text: root.first.botName + " · " + root.first.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Tokens.labelFont(12.5, 500)
                color: Tokens.palette.textSecondary
            }
            Item {
                width: 4
                height: 1
            }
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                size: 16
                name: "chevron-right"
                color: Tokens.palette.textTertiary
            }
        }
    }
}
