import QtQuick
import Orvane.Design
import Orvane.Widgets

// One pending request to join: who, their note, when, and the two decisions.
RoundRect {
    id: row
    required property string requestId
    required property string displayName
    required property string avatarPreset
    required property string noteText
    required property string requestedText
    required property bool busy

    signal approve(string requestId)
    signal reject(string requestId)

    implicitHeight: Math.max(info.implicitHeight, buttons.implicitHeight) + 28
    radius: 16
    color: Tokens.palette.card
    border.color: Tokens.palette.divider
    Accessible.role: Accessible.ListItem
    Accessible.name: row.displayName + "，" + row.requestedText

    Row {
        x: 14
        y: 14
        width: row.width - 28
        spacing: 12
        UserAvatar {
            size: 34
            name: row.displayName
            spec: row.avatarPreset
        }
        Column {
            id: info
            width: parent.width - 34 - buttons.width - 24
            spacing: 2
            KitText {
                width: parent.width
                text: row.displayName
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
                color: Tokens.palette.textPrimary
            }
            KitText {
                width: parent.width
                visible: row.noteText !== ""
                text: row.noteText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Tokens.palette.textSecondary
            }
            KitText {
                text: row.requestedText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Tokens.palette.textTertiary
            }
        }
        Row {
            id: buttons
            spacing: 8
            QuietButton {
                objectName: "join-request-reject"
                implicitWidth: 64
                text: "拒绝"
                tint: Tokens.palette.danger
                Accessible.name: "拒绝 " + row.displayName
                enabled: !(row.busy)
                onClicked: row.reject(row.requestId)
            }
            OrvaneButton {
                objectName: "join-request-approve"
                implicitWidth: 64
                text: row.busy ? "…" : "批准"
                Accessible.name: "批准 " + row.displayName
                enabled: !(row.busy)
                onClicked: row.approve(row.requestId)
            }
        }
    }
}
