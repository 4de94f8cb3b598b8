import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The chat's small visuals: unread seals, conversation avatars, stickers,
// switches, the wallpaper presets and the appearance preview.
Rectangle {
    id: root
    color: Tokens.palette.background
    readonly property real columnWidth: Math.min(root.width - 32, 560)

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + 32
        Column {
            id: content
            x: 16
            y: 16
            width: root.columnWidth
            spacing: 16

            Row {
                spacing: 12
                UnreadSeal { count: 0; size: 22 }
                UnreadSeal { count: 7; size: 22 }
                UnreadSeal { count: 100; size: 22 }
                UnreadSeal { count: 12; dot: true; size: 22 }
                ConversationAvatar { hall: true; name: "晨星岚驿"; size: 34 }
                ConversationAvatar { hall: true; name: "大厅"; size: 38 }
                ConversationAvatar { hall: false; name: "林晓"; size: 38 }
                ConversationAvatar { hall: false; name: "私聊"; size: 38 }
            }
            Row {
                spacing: 14
                ChatSwitch { value: true }
                ChatSwitch { value: false }
                ChatSwitch { value: true; enabled: false }
                DiscoverableSwitch { value: true }
                DiscoverableSwitch { value: false; enabled: false }
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: ["happy", "love", "cheer", "ok", "laugh", "thanks", "hello", "hug", "party", "star",
                            "cool", "salute", "thinking", "question", "surprised", "shy", "smirk", "speechless",
                            "awkward", "sorry", "sleepy", "sad", "cry", "angry"]
                    delegate: StickerSprite {
                        required property string modelData
                        sticker: modelData
                        size: 42
                    }
                }
            }
            Grid {
                columns: 3
                spacing: 8
                Repeater {
                    model: [["canvas", -0.1], ["doodle_mint", 0], ["doodle_sky", 0.1], ["doodle_night", 0],
                            ["doodle_peach", -0.15], ["doodle_lemon", 0]]
                    delegate: Rectangle {
                        id: swatch
                        required property var modelData
                        width: (content.width - 16) / 3
                        height: 90
                        radius: 12
                        color: Tokens.palette.background
                        border.color: Tokens.palette.divider
                        clip: true
                        ChatBackdrop {
                            anchors.fill: parent
                            useSettings: true
                            presetId: swatch.modelData[0]
                            brightness: swatch.modelData[1]
                        }
                    }
                }
            }
            ChatAppearancePreview {
                width: parent.width
                height: 200
                presetId: "doodle_sky"
                bubbleRadius: 20
                fontSize: 15.5
            }
            // The room's markers: the beginnings of a hall and of a direct
            // chat, the unread divider and the jump highlight.
            Row {
                width: parent.width
                ChatHistoryEnd {
                    width: parent.width / 2
                    hall: true
                    title: "「晨星工作室」大厅的开端"
                    line: "岚驿里的每位成员都能看到这里的消息"
                    tone: "#7a4fd6"
                }
                ChatHistoryEnd {
                    width: parent.width / 2
                    hall: false
                    title: "与 林小满 的私聊"
                    line: "消息只有你们两人能看到"
                }
            }
            ChatUnreadDivider {
                width: parent.width
            }
            ChatHighlightBand {
                width: parent.width
                height: 56
                highlighted: true
            }
        }
    }
}
