import QtQuick
import Orvane.Design

// The heading of a section in a list: a title, an optional subtitle, and an
// optional trailing view aligned at the bottom.
Item {
    id: header
    property string title: ""
    property string subtitle: ""
    property Component trailing: null

    implicitHeight: Math.max(texts.implicitHeight, trailingLoader.height)
    Accessible.role: Accessible.Heading
    Accessible.name: header.title

    Column {
        id: texts
        width: header.width - (trailingLoader.active ? trailingLoader.width + 8 : 0)
        anchors.bottom: parent.bottom
        spacing: 3
        Text {
            width: parent.width
            text: header.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.textPrimary
            font: Tokens.titleFont(19, 700)
        }
        Text {
            width: parent.width
            visible: header.subtitle.length > 0
            text: header.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(13, 400)
            lineHeight: 1.45
        }
    }
    Loader {
        id: trailingLoader
        active: !!header.trailing
        sourceComponent: header.trailing
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
