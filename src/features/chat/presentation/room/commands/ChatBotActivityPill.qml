import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The strip's pill: a glyph, one line of text, and "停止" / "关闭" while an
// on-device reply is shown; above it, while this device's bot writes its
// reply, the reply as it grows (its last lines).
Item {
    id: root
    required property BotActivityStripController controller
    readonly property botActivityStripView strip: root.controller.view
    readonly property color tone: root.strip.failed ? Tokens.palette.danger : Tokens.palette.accent
    readonly property bool previewing: root.strip.shown && root.strip.preview !== ""

    implicitHeight: root.strip.shown ? pill.height + 6 + (root.previewing ? preview.height + 6 : 0) : 0
    visible: root.strip.shown

    RoundRect {
        id: preview
        objectName: "chat-bot-reply-preview"
        visible: root.previewing
        // As wide as the reply needs, up to 480 px.
        width: Math.min(root.width, Math.min(480, Math.max(previewName.implicitWidth, previewText.implicitWidth) + 24))
        height: previewColumn.implicitHeight + 16
        radius: 16
        color: Tokens.palette.card
        border.width: 1
        border.color: Tokens.palette.divider
        Accessible.role: Accessible.StaticText
        Accessible.name: root.strip.previewName + "：" + root.strip.preview
        Column {
            id: previewColumn
            x: 12
            y: 8
            width: preview.width - 24
            spacing: 2
            KitText {
                id: previewName
                width: parent.width
                text: root.strip.previewName
                textFormat: Text.PlainText
                font: Tokens.labelFont(11.5, 600)
                color: Tokens.palette.accent
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            // The newest lines: the text is drawn from its end upwards.
            Item {
                width: parent.width
                height: Math.min(previewText.implicitHeight, previewText.lineHeightPx * 4)
                clip: true
                KitText {
                    id: previewText
                    objectName: "chat-bot-reply-preview-text"
                    readonly property real lineHeightPx: Math.max(1, fontMetrics.height)
                    width: parent.width
                    y: parent.height - height
                    text: root.strip.preview
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.labelFont(13.5, 400)
                    color: Tokens.palette.textPrimary
                }
                FontMetrics {
                    id: fontMetrics
                    font: previewText.font
                }
            }
        }
    }

    RoundRect {
        id: pill
        y: root.previewing ? preview.height + 6 : 0
        objectName: "chat-bot-activity-strip"
        width: Math.min(root.width, content.implicitWidth + 20)
        height: 30
        radius: 14
        color: Qt.rgba(Tokens.palette.card.r, Tokens.palette.card.g, Tokens.palette.card.b, Tokens.isDark ? 0.92 : 0.96)
        border.width: 1
        border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.35)
        Accessible.role: Accessible.StaticText
        Accessible.name: root.strip.text

        Row {
            id: content
            x: 10
            spacing: 6
            anchors.verticalCenter: parent.verticalCenter
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: {
                    switch (root.strip.glyph) {
                    case "error": return "⚠"
                    case "compress": return "⇲"
                    case "globe": return "◍"
                    case "chip": return "▣"
                    case "tune": return "⚙"
                    default: return "✦"
                    }
                }
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: root.tone
            }
            KitText {
                width: Math.min(implicitWidth, root.width - 20 - 20 - (stop.visible ? stop.width + 6 : 0) - 6)
                anchors.verticalCenter: parent.verticalCenter
                text: root.strip.text
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.strip.failed ? Tokens.palette.danger : Tokens.palette.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Pressable {
                id: stop
                objectName: "chat-bot-activity-stop"
                visible: root.strip.stopLabel !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: stopText.implicitWidth + 16
                height: 22
                shape: "stadium"
                pressedScale: 0.99
                label: root.strip.stopLabel
                onClicked: root.controller.stop()
                RoundRect {
                    width: stop.width
                    height: stop.height
                    radius: height / 2
                    color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.12)
                    KitText {
                        id: stopText
                        anchors.centerIn: parent
                        text: root.strip.stopLabel
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: root.tone
                    }
                }
            }
        }
    }
}
