import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Chat

// A file message: its icon, name and size; a tap opens the file through the
// attachments' opener (a plain base name in a private hand-over folder, and
// a question first when the file could run a program). Nothing happens
// while it uploads or is already being opened.
Pressable {
    id: root
    property string fileName: "未知文件"
    property string mimeType: "application/octet-stream"
    property string icon: "file"
    property real byteSize: -1
    property bool mine: false
    property bool uploading: false
    property attachmentValue attachment
    property string scope: ""
    property bool hasAttachment: false

    readonly property bool opening: opener.opening
    readonly property bool dark: Tokens.palette.isDark
    readonly property color accent: Tokens.palette.accent

    function open() {
        if (root.opening || root.uploading || !root.hasAttachment || root.scope.length === 0)
            return
        opener.openExternally(root.scope, root.attachment)
    }

    AttachmentOpening {
        id: opener
        context: root
    }

    objectName: "file-bubble"
    label: "文件 " + root.fileName + "，" + subtitle.text
    pressedScale: 0.99
    shape: "rounded"
    radius: 18
    tappable: !(root.uploading)
    onClicked: root.open()
    implicitWidth: Math.max(196, Math.min(256, 14 + 40 + 10 + Math.max(title.implicitWidth, subtitle.implicitWidth) + 14))
    implicitHeight: Math.max(40, texts.height) + 24

    ChatRowBubble {
        x: -shadowBlur
        y: -shadowBlur
        width: root.width + 2 * shadowBlur
        height: root.height + 2 * shadowBlur
        topLeft: 18
        topRight: 18
        bottomRight: 18
        bottomLeft: 18
        shadowBlur: 2
        shadowColor: "transparent"
        color: root.mine ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.dark ? 0.24 : 0.10)
                         : Tokens.palette.card
        borderWidth: 1
        borderColor: root.mine ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.35) : Tokens.palette.divider
    }
    RoundRect {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 12
        color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.dark ? 0.22 : 0.12)
        KitSpinner {
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: root.opening || root.uploading
            stroke: 2
            color: root.accent
        }
        AttachmentGlyph {
            anchors.centerIn: parent
            width: 22
            height: 22
            size: 22
            visible: !root.opening && !root.uploading
            name: root.icon
            color: root.accent
        }
    }
    Column {
        id: texts
        x: tile.x + tile.width + 10
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - x - 14
        spacing: 2
        KitText {
            id: title
            objectName: "file-bubble-name"
            width: parent.width
            text: root.fileName
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 2
            color: Tokens.palette.textPrimary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        KitText {
            id: subtitle
            objectName: "file-bubble-subtitle"
            width: parent.width
            text: ChatBubbleRules.fileSubtitle(root.uploading, root.opening, root.byteSize)
            color: Tokens.palette.textSecondary
            font.pixelSize: 12
        }
    }
}
