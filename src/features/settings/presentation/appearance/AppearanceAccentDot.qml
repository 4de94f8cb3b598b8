import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// An accent dot: 36 px in the preset's tone; the chosen one has a white
// check and a double ring.
Pressable {
    id: root
    required property appearanceChoice choice

    readonly property bool selected: root.choice.selected
    objectName: root.choice.key
    width: 44
    height: 44
    shape: "circle"
    tapHaptic: "selection"
    label: root.choice.accessibleName
    Accessible.checkable: true
    Accessible.checked: root.choice.selected

    RoundRect {
        anchors.centerIn: parent
        visible: root.choice.selected || root.activeFocus
        width: 44
        height: 44
        radius: 22
        color: "transparent"
        border.width: 2
        border.color: root.choice.color
    }
    RoundRect {
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: root.choice.color
        border.width: root.choice.selected ? 2 : 0
        border.color: Tokens.palette.card
        AppearanceGlyph {
            anchors.centerIn: parent
            visible: root.choice.selected
            width: 18
            height: 18
            name: "check"
            color: "white"
        }
    }
}
