import QtQuick
import Orvane.Design
import Orvane.Widgets

// The card surface of the composer's bars: card colour, corner radius 18 and
// two soft shadows.
Item {
    id: root
    default property alias content: body.data
    property real padding: 8

    implicitHeight: body.childrenRect.height + root.padding * 2

    RoundRect {
        anchors.fill: parent
        anchors.topMargin: 4
        radius: 18
        color: "black"
        opacity: Tokens.isDark ? 0.24 : 0.06
    }
    RoundRect {
        anchors.fill: parent
        anchors.topMargin: 1
        radius: 18
        color: "black"
        opacity: Tokens.isDark ? 0.2 : 0.04
    }
    RoundRect {
        anchors.fill: parent
        radius: 18
        color: Tokens.palette.card
    }
    Item {
        id: body
        x: root.padding
        y: root.padding
        width: root.width - root.padding * 2
        height: root.height - root.padding * 2
    }
}
