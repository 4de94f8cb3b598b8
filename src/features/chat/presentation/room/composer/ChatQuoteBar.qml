import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The message the next send replies to, with its cancel control.
ChatBarSurface {
    id: root
    required property ChatComposerController controller

    objectName: "chat-quote-bar"
    padding: 10
    Accessible.role: Accessible.Grouping
    Accessible.name: root.controller.quoteTitle

    Item {
        width: parent.width
        height: 36
        RoomGlyph {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: "reply"
            color: Tokens.palette.accent
        }
        Column {
            x: glyph.width + 10
            width: parent.width - x - cancel.width - 4
            anchors.verticalCenter: parent.verticalCenter
            KitText {
                width: parent.width
                text: root.controller.quoteTitle
                textFormat: Text.PlainText
                font: Tokens.labelFont(12.5, 600)
                color: Tokens.palette.accent
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.name: text
            }
            KitText {
                width: parent.width
                text: root.controller.quotePreview
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Tokens.palette.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.name: text
            }
        }
        Pressable {
            id: cancel
            objectName: "chat-quote-cancel"
            width: 32
            height: 32
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            shape: "circle"
            label: "取消引用"
            onClicked: {
                root.controller.cancelQuote()
            }
            KitIcon {
                x: 7
                y: 7
                width: 18
                height: 18
                name: "close"
                color: Tokens.palette.textSecondary
            }
            OrvaneToolTip {
                target: cancel
                text: "取消引用"
            }
        }
    }
}
