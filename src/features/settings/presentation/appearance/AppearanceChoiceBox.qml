import QtQuick
import Orvane.Design
import Orvane.Widgets

// A selectable box of the message and backdrop rows: an accent outline and a
// soft fill when selected; what it shows is its children.
Pressable {
    id: root
    property bool selected: false
    // What the box's content is drawn in: the accent when chosen (the
    // primary text in dark, where the wash is strong), else the text colour.
    // The chosen box's fill: a light wash of the accent.
    readonly property color tint: Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b,
                                          Tokens.palette.isDark ? 0.3 : 0.12)
    readonly property color ink: root.selected ? (Tokens.palette.isDark ? Tokens.palette.textPrimary
                                                                        : Tokens.palette.accent)
                                               : Tokens.palette.textPrimary

    shape: "rounded"
    radius: 12
    tappable: true
    tapHaptic: "selection"
    implicitHeight: 44
    Accessible.checkable: true
    Accessible.checked: root.selected

    RoundRect {
        anchors.fill: parent
        radius: 12
        color: root.selected ? root.tint : Tokens.palette.fill
        border.width: root.selected ? 1.5 : (root.activeFocus ? 1.5 : 0)
        border.color: root.selected || root.activeFocus ? Tokens.palette.accent : "transparent"
    }
}
