import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The send preview of three picked images, as its sheet shows it.
Rectangle {
    id: root
    required property var albumSources
    required property var pickedMedia
    color: Qt.rgba(0, 0, 0, 0.35)

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.height * 0.8
        radius: 24
        color: Tokens.palette.card
        ImageSendPreview {
            anchors.fill: parent
            media: root.pickedMedia
            actionLabel: "添加"
        }
    }
}
