import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Chat

// The bubble that stands for an image, file or voice whose attachment has
// expired or was cleaned up by the space's owner.
ChatTextBubble {
    id: root
    property string icon: "broken-image"
    property string text: ""
    readonly property color ink: root.mine ? Qt.rgba(1, 1, 1, 0.78) : Tokens.palette.textTertiary
    highlighted: false
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Row {
        spacing: 6
        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            AttachmentGlyph {
                anchors.fill: parent
                visible: root.icon !== "mic-off"
                size: 16
                name: root.icon
                color: root.ink
            }
            KitIcon {
                anchors.fill: parent
                visible: root.icon === "mic-off"
                name: "blocked"
                color: root.ink
            }
        }
        KitText {
            objectName: "expired-text"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.ink
            font.pixelSize: 14
        }
    }
}
