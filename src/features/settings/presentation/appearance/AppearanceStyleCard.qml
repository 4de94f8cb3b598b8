import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// A base style's miniature: a panel in the style's background with three
// bars (card, accent, card), the label under it, an accent ring when chosen.
Pressable {
    id: root
    required property appearanceStyleOption option

    readonly property bool selected: root.option.selected
    objectName: root.option.key
    width: 96
    shape: "rounded"
    radius: 16
    tapHaptic: "selection"
    label: root.option.accessibleName
    Accessible.checkable: true
    Accessible.checked: root.option.selected

    RoundRect {
        id: panel
        width: parent.width
        height: parent.height - 26
        radius: 16
        color: root.option.background
        border.width: root.option.selected || root.activeFocus ? 2.5 : 1
        border.color: root.option.selected || root.activeFocus ? Tokens.palette.accent
                                                               : (root.option.dark ? Qt.rgba(1, 1, 1, 0.12)
                                                                                   : Qt.rgba(0, 0, 0, 0.08))
        Column {
            anchors.centerIn: parent
            spacing: 7
            RoundRect {
                width: 64
                height: 16
                radius: 6
                color: root.option.card
            }
            RoundRect {
                width: 44
                height: 12
                radius: 6
                color: Tokens.palette.accent
            }
            RoundRect {
                width: 64
                height: 16
                radius: 6
                color: root.option.card
            }
        }
    }
    KitText {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        text: root.option.label
        color: root.option.selected ? Tokens.palette.accent : Tokens.palette.textSecondary
        font: Tokens.labelFont(12, root.option.selected ? 700 : 500)
    }
}
