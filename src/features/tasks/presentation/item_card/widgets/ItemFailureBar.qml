// The failure of the last attempt, under an item card's text.
import QtQuick
import Orvane.Design
import Orvane.Widgets

Item {
    id: bar

    property string message: ""
    property string codeLine: ""
    property real topPadding: 0

    implicitHeight: visible ? box.height + topPadding : 0

    RoundRect {
        id: box
        y: bar.topPadding
        width: bar.width
        height: column.implicitHeight + 16
        radius: 12
        color: Qt.alpha(Tokens.palette.danger, Tokens.palette.isDark ? 0.14 : 0.08)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: bar.message

        KitIcon { x: 10; y: 9; name: "info"; size: 14; color: Tokens.palette.danger }
        Column {
            id: column
            x: 31
            y: 8
            width: box.width - 41
            spacing: 2
            Text {
                width: parent.width
                text: bar.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.45
                color: Tokens.palette.danger
                font.pixelSize: 13
                font.weight: Font.Medium
            }
            Text {
                width: parent.width
                text: bar.codeLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.textTertiary
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }
    }
}
