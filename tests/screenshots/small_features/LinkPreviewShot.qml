import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Previews

// Link preview cards under a message of someone else and under one's own.
Rectangle {
    id: root
    color: Tokens.palette.background

    Column {
        x: 16
        y: 24
        width: root.width - 32
        spacing: 20

        Column {
            spacing: 8
            Rectangle {
                width: other.implicitWidth + 28
                height: other.implicitHeight + 20
                radius: 18
                color: Tokens.palette.card
                KitText {
                    id: other
                    anchors.centerIn: parent
                    text: "参考资料：https://example.com/guide"
                    textFormat: Text.PlainText
                    color: Tokens.palette.textPrimary
                }
            }
            LinkPreviewCard {
                url: "https://example.com/guide"
            }
        }

        Column {
            anchors.right: parent.right
            spacing: 8
            Rectangle {
                anchors.right: parent.right
                width: mine.implicitWidth + 28
                height: mine.implicitHeight + 20
                radius: 18
                color: Tokens.palette.accent
                KitText {
                    id: mine
                    anchors.centerIn: parent
                    text: "看这个 https://example.com/guide"
                    textFormat: Text.PlainText
                    color: "white"
                }
                Item { width: 1; height: 1 }
            }
            Rectangle {
                anchors.right: parent.right
                width: ownCard.width + 16
                height: ownCard.height + 16
                radius: 20
                color: Tokens.palette.accent
                LinkPreviewCard {
                    id: ownCard
                    x: 8
                    y: 8
                    url: "https://example.com/guide"
                    own: true
                }
            }
        }
    }
}
