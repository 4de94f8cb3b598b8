import QtQuick
import Orvane.Design
import Orvane.Widgets

// One cell of the day pickers: compact squarish cells or pills; the
// selected one filled with the accent.
Pressable {
    id: cell
    property string text: ""
    property bool selected: false
    property bool compact: true
    signal tapped()

    implicitWidth: compact ? 40 : pillText.implicitWidth + 28
    implicitHeight: compact ? 40 : 36
    label: cell.text
    shape: "rounded"
    radius: 10
    pressedScale: 0.96
    onClicked: { KitRules.haptic("selection"); cell.tapped() }
    Accessible.checkable: true
    Accessible.checked: cell.selected
    Accessible.name: cell.text

    RoundRect {
        anchors.fill: parent
        radius: cell.compact ? 10 : height / 2
        color: cell.selected ? Tokens.palette.accent : Tokens.palette.fill
        Behavior on color { ColorAnimation { duration: 140 } }
        KitText {
            id: pillText
            anchors.centerIn: parent
            text: cell.text
            color: cell.selected ? "white" : Tokens.palette.textPrimary
            font: Tokens.labelFont(13, cell.selected ? 600 : 500)
            Behavior on color { ColorAnimation { duration: 140 } }
        }
    }
}
