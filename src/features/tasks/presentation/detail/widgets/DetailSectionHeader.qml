import QtQuick
import Orvane.Widgets
import Orvane.Design

// A section's name, its count (green with a check once complete) and its note.
Column {
    id: header
    // {name, count, complete, note, total}
    property var info: ({})
    spacing: 4
    Accessible.role: Accessible.Heading
    Accessible.name: (info.name ?? "") + " " + (info.count ?? "")

    Row {
        spacing: 8
        Text {
            text: header.info.name ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.Bold
            color: Tokens.palette.textPrimary
        }
        Text {
            anchors.baseline: parent.children[0].baseline
            text: header.info.count ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: (header.info.complete ?? false) ? Tokens.palette.success : Tokens.palette.textTertiary
        }
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: header.info.complete ?? false
            name: "check"
            color: Tokens.palette.success
            size: 16
        }
    }
    Text {
        width: parent.width
        visible: (header.info.note ?? "") !== ""
        text: header.info.note ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tokens.palette.textTertiary
    }
}
