pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// A tab icon: its colour follows the selection; a glyph built selected pops once.
KitIcon {
    id: glyph
    property string icon: ""
    property bool selected: false
    property color baseColor: Tokens.palette.muted
    property color selectedColor: Tokens.palette.accent
    size: 21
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
