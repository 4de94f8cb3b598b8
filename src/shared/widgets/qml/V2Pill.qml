import QtQuick
import Orvane.Design
import Orvane.Widgets

// A small rounded label: a status or a tag in a row.
RoundRect {
    id: pill
    property string label: ""
    property color tone: Tokens.palette.accent
    property bool filled: true
    property string icon: ""

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: 999
    color: filled ? Qt.rgba(tone.r, tone.g, tone.b, Tokens.isDark ? 0.18 : 0.10) : "transparent"
    border.width: filled ? 0 : 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.35)
    Accessible.role: Accessible.StaticText
    Accessible.name: pill.label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        // A kit icon by name; any other text is drawn as a glyph.
        KitIcon {
            id: glyph
            visible: glyph.known
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: pill.icon
            color: pill.tone
            Accessible.ignored: true
        }
        Text {
            visible: pill.icon.length > 0 && !glyph.known
            text: pill.icon
            color: pill.tone
            font.pixelSize: 12
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
        Text {
            text: pill.label
            color: pill.tone
            font: Tokens.labelFont(12, 600)
            textFormat: Text.PlainText
        }
    }
}
