import QtQuick
import Orvane.Design
import Orvane.Widgets

// A card: a surface with the card shadow in light mode; pressable (clicked())
// when `tappable`.
Pressable {
    id: root
    property real padding: 16
    property real cardRadius: 22
    property color fillColor: Tokens.palette.card
    property color borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
    default property alias body: surface.content

    shape: "rounded"
    radius: cardRadius
    pressedScale: 0.972
    tappable: false
    implicitWidth: surface.implicitWidth
    implicitHeight: surface.implicitHeight

    CardShadowBox {
        anchors.fill: parent
        radius: root.cardRadius
        visible: !Tokens.isDark
    }
    VurireSurface {
        id: surface
        anchors.fill: parent
        radius: root.cardRadius
        padding: root.padding
        fillColor: root.fillColor
        borderColor: root.borderColor
    }
}
