import QtQuick
import Orvane.Design
import Orvane.Widgets

// A centred pill for system messages and recall notices.
Item {
    id: root
    property string text: ""
    property string icon: "info"
    property real maxWidth: 320
    implicitHeight: pill.height + 16
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    RoundRect {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: Math.min(root.maxWidth, label.implicitWidth + 13 + 6 + 24)
        height: Math.max(label.height, 13) + 10
        radius: height / 2
        color: Qt.rgba(Tokens.palette.card.r, Tokens.palette.card.g, Tokens.palette.card.b, 0.7)
        border.width: 1
        border.color: Qt.rgba(Tokens.palette.gold.r, Tokens.palette.gold.g, Tokens.palette.gold.b, 0.25)
        KitIcon {
            id: glyph
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13
            name: root.icon
            color: Tokens.palette.gold
        }
        KitText {
            id: label
            objectName: "system-line-text"
            x: 12 + 13 + 6
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.maxWidth - 13 - 6 - 24)
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 20
            horizontalAlignment: Text.AlignHCenter
            color: Tokens.palette.textSecondary
            font.pixelSize: 12
        }
    }
}
