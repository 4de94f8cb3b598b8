import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// A chat wallpaper tile: the preset's picture, its label in a chip at the
// bottom left, and a white check badge at the top right when chosen.
Pressable {
    id: root
    required property appearanceChoice choice

    readonly property bool selected: root.choice.selected
    objectName: root.choice.key
    shape: "rounded"
    radius: 14
    tapHaptic: "selection"
    label: root.choice.accessibleName
    Accessible.checkable: true
    Accessible.checked: root.choice.selected

    AppearanceWallpaperSwatch {
        anchors.fill: parent
        presetId: root.choice.id
        dark: Tokens.palette.isDark
        pageBackground: Tokens.palette.background
        radius: 14
    }
    RoundRect {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: root.choice.selected || root.activeFocus ? 2.5 : 1
        border.color: root.choice.selected || root.activeFocus ? Tokens.palette.accent : Tokens.palette.divider
    }
    RoundRect {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: chipText.implicitWidth + 14
        height: 22
        radius: 11
        color: Tokens.palette.isDark ? Qt.rgba(0, 0, 0, 0.45) : Qt.rgba(1, 1, 1, 0.82)
        KitText {
            id: chipText
            anchors.centerIn: parent
            text: root.choice.label
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(11.5, 600)
        }
    }
    RoundRect {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        visible: root.choice.selected
        width: 22
        height: 22
        radius: 11
        color: "white"
        AppearanceGlyph {
            anchors.centerIn: parent
            width: 14
            height: 14
            name: "check"
            color: Tokens.palette.accent
        }
    }
}
