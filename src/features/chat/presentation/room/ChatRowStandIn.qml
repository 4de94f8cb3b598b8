import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A plain row of the room until its bubbles take over: the sender and the text.
Item {
    id: row
    required property ChatPageController controller
    required property string key
    required property string senderName
    required property string senderId
    required property string preview
    required property bool pending
    required property bool gap
    readonly property bool own: row.controller.isOwn(row.senderId, row.pending)

    objectName: "chatRow-" + row.key
    implicitHeight: bubble.height + 4
    Accessible.role: Accessible.ListItem
    Accessible.name: row.senderName + "：" + row.preview

    Rectangle {
        id: bubble
        x: row.own ? row.width - width : 0
        width: Math.min(row.width * 0.78, body.implicitWidth + 24)
        height: body.implicitHeight + 16
        radius: 14
        color: row.own ? Tokens.palette.accentSoft : Tokens.palette.card
        Column {
            id: body
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 2
            KitText {
                visible: !row.own
                text: row.senderName
                font: Tokens.labelFont(11.5, 400)
                color: Tokens.palette.textTertiary
            }
            KitText {
                width: parent.width
                text: row.gap ? "……" : row.preview
                wrapMode: Text.Wrap
                maximumLineCount: 12
                font: Tokens.labelFont(14, 400)
                color: Tokens.palette.textPrimary
            }
        }
    }
}
