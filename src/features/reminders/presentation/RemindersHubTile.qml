import QtQuick
import Orvane.Design
import Orvane.Widgets

// One smart view: its icon on a square tinted with its colour, the count
// large at the right, the label below with the overdue note after it.
Pressable {
    id: tile
    property string icon: ""
    property color tint: Tokens.palette.accent
    property int count: 0
    property string note: ""

    height: 96
    shape: "rect"
    radius: 20
    pressedScale: 0.97
    Accessible.name: tile.note !== "" ? tile.label + " " + tile.count + "，" + tile.note : tile.label + " " + tile.count

    ContinuousRect {
        anchors.fill: parent
        radius: 20
        color: Tokens.palette.card
        borderWidth: 1
        borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
    }
    ContinuousRect {
        x: 14
        y: 14
        width: 34
        height: 34
        radius: 10
        color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.14)
        KitIcon {
            anchors.centerIn: parent
            size: 19
            name: tile.icon
            color: tile.tint
        }
    }
    KitText {
        objectName: "tile-count"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 10
        text: "" + tile.count
        color: Tokens.palette.textPrimary
        font: Tokens.numberFont(28, 700)
    }
    Row {
        x: 16
        y: parent.height - 16 - height
        width: parent.width - 32
        spacing: 6
        KitText {
            id: labelText
            width: Math.min(implicitWidth, parent.width)
            text: tile.label
            elide: Text.ElideRight
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(14, 600)
        }
        KitText {
            objectName: "tile-note"
            visible: tile.note !== ""
            width: Math.max(0, parent.width - labelText.width - 6)
            anchors.baseline: labelText.baseline
            text: tile.note
            elide: Text.ElideRight
            color: Tokens.palette.danger
            font: Tokens.labelFont(12, 500)
        }
    }
}
