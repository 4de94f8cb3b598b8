// One revision of an item: its version, time, content and author.
import QtQuick
import Orvane.Design
import Orvane.Widgets

Rectangle {
    id: row

    required property string versionLabel
    required property string title
    required property string text
    required property string authorName
    required property string authorPreset
    required property string authorLine
    required property string changedAt
    required property bool isCurrent

    height: column.implicitHeight + 28
    radius: 16
    color: isCurrent ? Tokens.palette.card : Tokens.palette.fill
    border.width: isCurrent ? 1.5 : 1
    border.color: isCurrent ? Qt.alpha(Tokens.palette.accent, 0.45) : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: versionLabel + " " + (title.length > 0 ? title : text)

    Column {
        id: column
        x: 16
        y: 14
        width: row.width - 32
        spacing: 0

        Row {
            width: parent.width
            spacing: 8
            Text {
                id: version
                text: row.versionLabel
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: row.isCurrent ? Tokens.palette.accent : Tokens.palette.textSecondary
            }
            StatusTag {
                id: currentTag
                visible: row.isCurrent
                text: "当前"
                tone: Tokens.palette.accent
            }
            Text {
                width: Math.max(0, column.width - version.width - (currentTag.visible ? currentTag.width + 16 : 8))
                horizontalAlignment: Text.AlignRight
                text: row.changedAt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Tokens.palette.textTertiary
            }
        }
        Item { width: 1; height: 8 }
        Text {
            visible: row.title.length > 0
            width: parent.width
            bottomPadding: 4
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
        }
        Text {
            width: parent.width
            text: row.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: row.title.length > 0 ? 15 : 16
            color: row.title.length > 0 ? Tokens.palette.textSecondary : Tokens.palette.textPrimary
        }
        Item { width: 1; height: 10 }
        Row {
            spacing: 8
            UserAvatar { name: row.authorName; spec: row.authorPreset; size: 22 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.authorLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Tokens.palette.textSecondary
            }
        }
    }
}
