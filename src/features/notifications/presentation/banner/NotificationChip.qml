import QtQuick
import Orvane.Design
import Orvane.Widgets

// A small action of the reminder banner: its label on a tint of its colour.
Pressable {
    id: chip
    property string text: ""
    property color tint: "gray"
    property bool emphasised: false

    width: chipLabel.implicitWidth + 24
    height: 28
    radius: 14
    label: chip.text
    Accessible.role: Accessible.Button
    Accessible.name: chip.text

    RoundRect {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.emphasised ? 0.2 : 0.1)
    }
    KitText {
        id: chipLabel
        anchors.centerIn: parent
        text: chip.text
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: chip.tint
    }
}
