import QtQuick
import Orvane.Design
import Orvane.Widgets

// The card shown when loading failed: the sad mascot, the title, the
// message and its code line, and "重新加载".
KeyboardSafeCenter {
    id: root
    property errorInfo error
    property string title: "没有加载出来"
    signal retry()

    PaperCard {
        id: card
        width: Math.min(460, root.width)
        x: (root.width - width) / 2
        padding: 20
        borderColor: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.35)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.title + "，" + root.error.message

        Column {
            width: card.width - 40
            spacing: 0
            Row {
                spacing: 12
                OrvaneSprite {
                    width: 40
                    height: 40
                    size: 40
                    mood: "sad"
                    Accessible.ignored: true
                }
                Text {
                    width: card.width - 40 - 52
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Tokens.palette.textPrimary
                    font: Tokens.titleFont(17, 600)
                }
            }
            Item { width: 1; height: 10 }
            Text {
                width: parent.width
                text: root.error.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(14, 400)
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                text: root.error.stateDetail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(12, 400)
            }
            Item { width: 1; height: 16 }
            InkButton {
                text: "重新加载"
                buttonHeight: 42
                onClicked: root.retry()
            }
        }
    }
}
