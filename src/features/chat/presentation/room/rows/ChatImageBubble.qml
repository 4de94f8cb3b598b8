import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Chat

// One image message, sized by the image rules: the file this client sent
// when it still has it, else the attachment's thumbnail, else a missing-
// picture box. A tap opens the viewer, once the image is uploaded.
Item {
    id: root
    property string messageId: ""
    property string localPath: ""
    property attachmentValue attachment
    property bool hasAttachment: false
    property string scope: ""
    property real aspect: 4 / 3
    property real windowWidth: 420
    property bool tappable: false
    signal opened(string messageId)

    readonly property size shown: ChatBubbleRules.imageSize(root.aspect, root.windowWidth)
    readonly property bool dark: Tokens.palette.isDark

    objectName: "image-bubble"
    implicitWidth: root.shown.width
    implicitHeight: root.shown.height
    activeFocusOnTab: root.tappable
    Accessible.role: root.tappable ? Accessible.Button : Accessible.Graphic
    Accessible.name: root.tappable ? "查看图片" : "图片"
    Accessible.onPressAction: if (root.tappable) root.opened(root.messageId)
    Keys.onReturnPressed: if (root.tappable) root.opened(root.messageId)
    Keys.onSpacePressed: if (root.tappable) root.opened(root.messageId)

    ChatRowBubble {
        x: -shadowBlur
        y: -shadowBlur
        width: root.width + 2 * shadowBlur
        height: root.height + 2 * shadowBlur
        topLeft: 18
        topRight: 18
        bottomRight: 18
        bottomLeft: 18
        color: root.localPath.length === 0 && !(root.hasAttachment && root.scope.length > 0) ? Tokens.palette.fill
                                                                                             : Tokens.palette.card
        shadowColor: Qt.rgba(0, 0, 0, 0.12)
        shadowOffset: 4
        shadowBlur: 12
    }
    AttachmentPicture {
        id: local
        objectName: "image-bubble-local"
        anchors.fill: parent
        visible: root.localPath.length > 0 && status !== AttachmentPicture.Status.failed
        source: root.localPath
        decodeWidth: Math.round(Math.max(root.width, root.height) * Screen.devicePixelRatio)
        radius: 18
    }
    AttachmentThumbnail {
        objectName: "image-bubble-thumbnail"
        visible: root.localPath.length === 0 && root.hasAttachment && root.scope.length > 0
        scope: visible ? root.scope : ""
        attachment: root.attachment
        size: root.width
        boxHeight: root.height
    }
    AttachmentGlyph {
        anchors.centerIn: parent
        visible: root.localPath.length === 0 && !(root.hasAttachment && root.scope.length > 0)
        width: 28
        height: 28
        size: 28
        name: "broken-image"
        color: Tokens.palette.textTertiary
    }
    TapHandler {
        enabled: root.tappable
        onTapped: root.opened(root.messageId)
    }
}
