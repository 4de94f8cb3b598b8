import QtQuick
import Orvane.Widgets
import Orvane.Settings

// A row's leading glyph: white on a rounded tile of the row's tint.
ContinuousRect {
    id: root
    property string name: ""
    property color tint: "transparent"

    width: 30
    height: 30
    radius: 9
    color: root.tint
    Accessible.ignored: true
    FunLabGlyph {
        anchors.centerIn: parent
        width: 18
        height: 18
        name: root.name
        color: "white"
    }
}
