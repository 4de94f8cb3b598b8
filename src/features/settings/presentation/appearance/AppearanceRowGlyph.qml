import QtQuick
import Orvane.Design
import Orvane.Settings

// A row's leading glyph in a tinted rounded square of its tone.
RoundRect {
    id: root
    property string name: ""
    property color tone: Tokens.palette.accent

    width: 30
    height: 30
    radius: 9
    color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.14)
    Accessible.ignored: true
    AppearanceGlyph {
        anchors.centerIn: parent
        width: 18
        height: 18
        name: root.name
        color: root.tone
    }
}
