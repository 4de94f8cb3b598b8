import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The paste button beside an API key field: puts the clipboard's text,
// trimmed, into the field; an empty clipboard is reported and changes
// nothing. It takes taps even while the section is disabled.
TactileIconButton {
    id: button
    signal pasted(string text)
    objectName: "api-key-paste-button"
    label: "粘贴"
    icon: "copy"
    size: 36
    iconSize: 18
    iconColor: Tokens.palette.textTertiary
    onClicked: {
        var text = BotKeyClipboard.pasteText()
        if (text !== "")
            button.pasted(text)
    }
}
