import QtQuick
import QtQuick.Controls.Basic as Basic
import Orvane.Design
import Orvane.Widgets

// The kit's single-line text field: a text field in the kit's colours on a
// card with a hairline border that turns accent with focus ("card", search
// fields), on the fill colour with a focus ring ("fill", fields in sheets),
// or bare inside a frame its host draws ("none"). Everything a text field
// offers (placeholderText, echoMode, validator, maximumLength, textEdited,
// accepted, …) is there as it is.
Basic.TextField {
    id: root
    // "card", "fill" or "none".
    property string surface: "card"
    property real radius: 12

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
        color: root.surface === "fill" ? Tokens.palette.fill : Tokens.palette.card
        border.width: root.surface === "fill" ? (root.activeFocus ? 2 : 0) : 1
        border.color: root.activeFocus ? Tokens.palette.accent : Tokens.palette.divider
    }
}
