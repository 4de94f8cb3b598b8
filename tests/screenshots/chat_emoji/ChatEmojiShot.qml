import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Emoji-only messages of one, two and three emoji at their message sizes
// (112, 84 and 68), a sticker emoji at 120, and the resting emoji whose rest
// frame is not their first.
Rectangle {
    id: root
    color: Tokens.palette.background

    Column {
        x: 24
        y: 24
        width: root.width - 48
        spacing: 18

        Repeater {
            model: ["😂", "🔥🚀", "❤️👍🎉"]
            delegate: Row {
                id: message
                required property string modelData
                readonly property var keys: ChatVisuals.onlyEmojiKeys(message.modelData)
                spacing: 4
                Repeater {
                    model: message.keys
                    delegate: EmojiView {
                        required property string modelData
                        emoji: modelData
                        size: ChatVisuals.emojiOnlySize(message.keys.length)
                        interactive: true
                    }
                }
            }
        }
        Row {
            spacing: 16
            EmojiView {
                emoji: "e:party_popper"
                size: 120
                interactive: true
            }
            Repeater {
                model: ["e:broken_heart", "e:trophy", "e:fireworks", "e:birthday_cake"]
                delegate: EmojiView {
                    required property string modelData
                    emoji: modelData
                    size: 56
                }
            }
        }
    }
}
