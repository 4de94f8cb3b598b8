import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The quote of the replied-to message above a bubble; a tap jumps to it
// unless it was recalled or deleted.
Item {
    id: root
    property string messageId: ""
    property string name: "原消息"
    property string preview: ""
    property bool unavailable: false
    property bool tappable: true
    property real fontSize: 12.5 // the bubble's font size minus 3
    property real maxWidth: 260
    signal tapped()

    readonly property chatQuoteSizes sizes: ChatBubbleRules.quoteSizes(root.fontSize)
    readonly property bool dark: Tokens.palette.isDark
    readonly property bool live: !root.unavailable && root.tappable
    readonly property color tone: root.unavailable ? Tokens.palette.textTertiary : Tokens.palette.accent

    objectName: "reply-quote-" + root.messageId
    implicitWidth: Math.min(root.maxWidth, Math.max(nameText.implicitWidth, previewText.implicitWidth) + 8 + 3 + 7 + 10)
    implicitHeight: Math.max(root.sizes.bar, textColumn.height) + 10
    activeFocusOnTab: root.live
    Accessible.role: root.live ? Accessible.Button : Accessible.StaticText
    Accessible.name: root.unavailable ? "引用的原消息已撤回或删除"
                                      : (root.live ? "跳到引用的消息：" : "引用的消息：") + root.name + " " + root.preview
    Accessible.onPressAction: if (root.live) root.tapped()
    Keys.onReturnPressed: if (root.live) root.tapped()
    Keys.onSpacePressed: if (root.live) root.tapped()

    ChatRowBubble {
        x: -shadowBlur
        y: -shadowBlur
        width: root.width + 2 * shadowBlur
        height: root.height + 2 * shadowBlur
        topLeft: 12
        topRight: 12
        bottomRight: 12
        bottomLeft: 12
        color: Qt.rgba(Tokens.palette.card.r, Tokens.palette.card.g, Tokens.palette.card.b, root.dark ? 0.86 : 0.92)
        shadowColor: Qt.rgba(0, 0, 0, root.dark ? 0.18 : 0.05)
        shadowOffset: 1
        shadowBlur: 6
    }
    RoundRect {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 3
        height: root.sizes.bar
        radius: 1.5
        color: root.tone
    }
    Column {
        id: textColumn
        x: 8 + 3 + 7
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - x - 10
        spacing: 1
        KitText {
            id: nameText
            width: parent.width
            text: root.name
            color: root.tone
            font: Tokens.labelFont(root.sizes.name, 600)
        }
        KitText {
            id: previewText
            objectName: "reply-quote-preview"
            width: parent.width
            text: root.preview
            color: root.unavailable ? Tokens.palette.textTertiary : Tokens.palette.textSecondary
            font.pointSize: Tokens.labelFont(root.sizes.preview, 500).pointSize
            font.italic: root.unavailable
        }
    }
    TapHandler {
        enabled: root.live
        onTapped: root.tapped()
    }
}
