pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// What an empty wide detail pane shows.
Item {
    id: placeholder
    property string icon: ""
    property string title: ""
    property string hint: ""
    Column {
        anchors.centerIn: parent
        width: Math.min(320, placeholder.width - 32)
        spacing: 0
        RoundRect {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 20
            color: Qt.alpha(Tokens.palette.card, 0.78)
            border.width: 1
            border.color: Qt.alpha(Tokens.palette.border, 0.7)
            KitIcon {
                anchors.centerIn: parent
                width: 28
                height: 28
                name: placeholder.icon
                color: Tokens.palette.textTertiary
            }
        }
        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: placeholder.title
            textFormat: Text.PlainText
            color: Tokens.palette.textPrimary
            font.pixelSize: 16
            font.weight: 600
            Accessible.role: Accessible.Heading
            Accessible.name: placeholder.title
        }
        Item { width: 1; height: 6 }
        BalancedText {
            id: hintText
            anchors.horizontalCenter: parent.horizontalCenter
            maxWidth: parent.width
            text: placeholder.hint
            color: Tokens.palette.textTertiary
            font.pixelSize: 13
            font.weight: 400
        }
    }
}
