import QtQuick
import Orvane.Design
import Orvane.Widgets

// A failure in the card of a view: the sentence, and the code or type line.
RoundRect {
    id: root

    property string message: ""
    property string detail: ""

    implicitWidth: 320
    implicitHeight: content.implicitHeight + 24
    radius: 14
    color: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.10)
    border.width: 1
    border.color: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.22)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: root.message
    Accessible.description: root.detail

    Row {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10

        KitIcon {
            name: "info"
            size: 18
            width: 18
            height: 18
            color: Tokens.palette.danger
        }
        Column {
            width: parent.width - 28
            spacing: 4
            Text {
                objectName: "auth-error-message"
                width: parent.width
                text: root.message
                wrapMode: Text.Wrap
                color: Tokens.palette.danger
                font.pixelSize: 13
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
            Text {
                objectName: "auth-error-detail"
                width: parent.width
                visible: text.length > 0
                text: root.detail
                wrapMode: Text.Wrap
                color: Tokens.palette.textTertiary
                font.pixelSize: 11
                textFormat: Text.PlainText
            }
        }
    }
}
