import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// One cell of the emoji grid: the emoji at 34 px (unless told), still, in a rounded square
// that is tinted and outlined in the accent while selected.
Pressable {
    id: cell
    property string emojiKey: ""
    property real side: 44
    property real emojiSize: 34
    property bool selected: false
    signal picked(string key)
    readonly property color accent: Tokens.palette.accent

    objectName: "emoji-" + emojiKey
    width: side
    height: side
    pressedScale: 0.86
    radius: 14
    label: ChatVisuals.emojiLabel(cell.emojiKey)
    onClicked: cell.picked(cell.emojiKey)

    ContinuousRect {
        anchors.fill: parent
        radius: 14
        color: cell.selected ? Qt.rgba(cell.accent.r, cell.accent.g, cell.accent.b, 0.14) : "transparent"
        borderWidth: cell.selected ? 1.4 : 0
        borderColor: Qt.rgba(cell.accent.r, cell.accent.g, cell.accent.b, 0.6)
        Behavior on color {
            ColorAnimation { duration: 160 }
        }
    }
    EmojiView {
        anchors.centerIn: parent
        width: cell.emojiSize
        height: cell.emojiSize
        size: cell.emojiSize
        emoji: cell.emojiKey
    }
    OrvaneToolTip {
        target: cell
        text: cell.label
    }
}
