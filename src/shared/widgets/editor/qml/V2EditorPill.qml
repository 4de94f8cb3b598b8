import QtQuick
import Orvane.Design

// A small pill of an editor page: filled softly or outlined in its colour.
RoundRect {
    id: pill
    property string label: ""
    property color tone: Tokens.palette.accent
    property bool filled: true
    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 6
    radius: height / 2
    color: filled ? Qt.rgba(tone.r, tone.g, tone.b, Tokens.isDark ? 0.18 : 0.10) : "transparent"
    border.width: filled ? 0 : 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.35)
    Accessible.role: Accessible.StaticText
    Accessible.name: pill.label
    Text {
        id: text
        anchors.centerIn: parent
        text: pill.label
        textFormat: Text.PlainText
        color: pill.tone
        font: Tokens.labelFont(12, 600)
    }
}
