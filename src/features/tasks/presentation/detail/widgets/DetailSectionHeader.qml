import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// A section's name, its count (green with a check once complete) and its note.
Column {
    id: header
    property detailSectionHeader info
    spacing: 4
    Accessible.role: Accessible.Heading
    Accessible.name: header.info.name + " " + header.info.count

    Row {
        spacing: 8
        Text {
            id: nameText
            text: header.info.name
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.Bold
            color: Tokens.palette.textPrimary
        }
        Text {
            anchors.baseline: nameText.baseline
            text: header.info.count
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: header.info.complete ? Tokens.palette.success : Tokens.palette.textTertiary
        }
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: header.info.complete
            name: "check"
            color: Tokens.palette.success
            size: 16
        }
    }
    Text {
        width: parent.width
        visible: header.info.note !== ""
        text: header.info.note
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tokens.palette.textTertiary
    }
}
