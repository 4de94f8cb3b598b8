import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A round glass button of the room's header with one of the room's glyphs.
Pressable {
    id: root
    property string glyph: ""
    property real diameter: 38

    width: root.diameter
    height: root.diameter
    implicitWidth: root.diameter
    implicitHeight: root.diameter
    shape: "circle"
    pressedScale: 0.92

    RoundRect {
        anchors.fill: parent
        radius: width / 2
        color: Tokens.palette.card
        border.width: 1
        border.color: Tokens.palette.divider
        RoomGlyph {
            anchors.centerIn: parent
            width: root.diameter * 0.45
            height: width
            name: root.glyph
            color: Tokens.palette.textPrimary
        }
    }
    OrvaneToolTip {
        target: root
        text: root.label
    }
}
