// One revision of an item: its version, time, content and author.
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

RoundRect {
    id: row

    required property itemRevisionEntry revision

    height: column.implicitHeight + 28
    radius: 16
    color: row.revision.isCurrent ? Tokens.palette.card : Tokens.palette.fill
    border.width: row.revision.isCurrent ? 1.5 : 1
    border.color: row.revision.isCurrent ? Qt.alpha(Tokens.palette.accent, 0.45) : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: row.revision.versionLabel + " " + (row.revision.title.length > 0 ? row.revision.title : row.revision.text)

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
                text: row.revision.versionLabel
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: row.revision.isCurrent ? Tokens.palette.accent : Tokens.palette.textSecondary
            }
            StatusTag {
                id: currentTag
                visible: row.revision.isCurrent
                text: "当前"
                tone: Tokens.palette.accent
            }
            Text {
                width: Math.max(0, column.width - version.width - (currentTag.visible ? currentTag.width + 16 : 8))
                horizontalAlignment: Text.AlignRight
                text: row.revision.changedAt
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
            visible: row.revision.title.length > 0
            width: parent.width
            bottomPadding: 4
            text: row.revision.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
        }
        Text {
            width: parent.width
            text: row.revision.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: row.revision.title.length > 0 ? 15 : 16
            color: row.revision.title.length > 0 ? Tokens.palette.textSecondary : Tokens.palette.textPrimary
        }
        Item { width: 1; height: 10 }
        Row {
            spacing: 8
            UserAvatar { name: row.revision.authorName; spec: row.revision.authorPreset; size: 22 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.revision.authorLine
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Tokens.palette.textSecondary
            }
        }
    }
}
