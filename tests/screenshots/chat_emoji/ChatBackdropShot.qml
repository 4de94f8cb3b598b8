import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A room's wallpaper as the appearance settings chose it (the chosen preset
// follows the settings), with the room's own bubbles in front.
Rectangle {
    id: root
    color: Tokens.palette.background
    ChatBackdrop {
        anchors.fill: parent
    }
    Column {
        x: 16
        y: 40
        width: Math.min(root.width - 32, 560)
        spacing: 10
        ChatPreviewBubble { text: "今晚八点对一下发布清单？"; own: false }
        ChatPreviewBubble { anchors.right: parent.right; text: "好，我把回执也带上。"; own: true }
    }
}
