pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Shell

// A tab icon: its colour follows the selection; a glyph built selected pops once.
ShellGlyph {
    id: glyph
    property string icon: ""
    property bool selected: false
    property real size: 21
    property color baseColor: Tokens.palette.muted
    property color selectedColor: Tokens.palette.accent
    width: size
    height: size
    name: icon
    color: selected ? selectedColor : baseColor
    Behavior on color { ColorAnimation { duration: 220 } }
    Component.onCompleted: {
        if (selected && AmbientMotion.accents) {
            glyph.scale = 0.84
            popIn.start()
        }
    }
    NumberAnimation {
        id: popIn
        target: glyph
        property: "scale"
        to: 1
        duration: 340
        easing.type: Easing.OutBack
    }
}
