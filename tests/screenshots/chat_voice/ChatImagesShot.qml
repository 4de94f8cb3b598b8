import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// An album of four as a stack, and the send preview of three picked images.
Rectangle {
    id: root
    required property list<url> albumSources
    required property var pickedMedia
    color: Tokens.palette.background

    ChatImageStack {
        x: 16
        y: 16
        sources: root.albumSources
        windowWidth: 390
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Math.min(parent.height * 0.62, 560)
        radius: 24
        color: Tokens.palette.card
        ImageSendPreview {
            anchors.fill: parent
            media: root.pickedMedia
            actionLabel: "添加"
        }
    }
}
