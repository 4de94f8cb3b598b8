import QtQuick
import QtQuick.Controls.Basic as Basic
import Orvane.Design
import Orvane.Widgets

// The kit's multi-line text field: plain text that wraps, on the fill colour
// with a border that turns into an accent ring with focus, or bare inside a
// frame its host draws (`surface: "none"`).
Basic.TextArea {
    id: root
    // "fill" or "none".
    property string surface: "fill"
    property real radius: 12

    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: Tokens.palette.textPrimary
    placeholderTextColor: Tokens.palette.textTertiary
    selectionColor: Tokens.palette.accentSoft
    selectedTextColor: Tokens.palette.textPrimary
    activeFocusOnTab: true
    opacity: root.enabled ? 1 : 0.6
    Accessible.name: root.placeholderText

    background: RoundRect {
        visible: root.surface !== "none"
        radius: root.radius
        color: Tokens.palette.fill
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Tokens.palette.accent : Tokens.palette.border
    }
}
