pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The sticker panel: "动态表情" (the recently used emoji, then every emoji by
// section) and "岚驿小球" (the 24 mascot-ball stickers). A pick is the
// picker's `picked` signal, which the page sends.
Item {
    id: picker
    objectName: "sticker-picker"
    required property StickerPickerController controller
    property real bottomInset: 12

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.isDark ? Tokens.palette.elevated : Tokens.palette.card
        Rectangle {
            width: parent.width
            height: 1
            color: Tokens.palette.border
        }
    }

    Item {
        id: tabs
        x: 16
        y: 8
        width: picker.width - 32
        height: 40
        RoundRect {
            anchors.fill: parent
            radius: 20
            color: Tokens.palette.fill
        }
        RoundRect {
            id: thumb
            width: tabs.width / 2 - 4
            height: tabs.height - 8
            y: 4
            x: 4 + picker.controller.tab * tabs.width / 2
            radius: 16
            color: Tokens.palette.card
            Behavior on x {
                NumberAnimation {
                    duration: AmbientMotion.accents ? 240 : 0
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1]
                }
            }
        }
        Repeater {
            model: picker.controller.tabTitles
            delegate: Pressable {
                id: tab
                required property string modelData
                required property int index
                objectName: "sticker-tab-" + tab.index
                x: tab.index * tabs.width / 2
                width: tabs.width / 2
                height: tabs.height
                label: tab.modelData
                onClicked: picker.controller.tab = tab.index
                KitText {
                    anchors.centerIn: parent
                    text: tab.modelData
                    color: picker.controller.tab === tab.index ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
                    font: Tokens.labelFont(14, 600)
                }
            }
        }
    }

    EmojiSectionGrid {
        id: emojiGrid
        visible: picker.controller.tab === 0
        anchors.top: tabs.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: picker.width
        columns: 6
        bottomPadding: picker.bottomInset
        onPicked: function (key) { picker.controller.pickEmojiNow(key) }
        header: [
            Column {
                width: emojiGrid.width
                visible: picker.controller.hasRecent
                height: picker.controller.hasRecent ? implicitHeight : 0
                KitText {
                    x: 16
                    text: "最近使用"
                    color: Tokens.palette.textTertiary
                    font: Tokens.labelFont(13, 500)
                    Accessible.role: Accessible.Heading
                    Accessible.name: "最近使用"
                }
                ListView {
                    width: parent.width
                    height: 52
                    orientation: ListView.Horizontal
                    spacing: 4
                    leftMargin: 12
                    model: picker.controller.recent
                    delegate: EmojiCell {
                        id: recentCell
                        required property string key
                        objectName: "emoji-recent-" + recentCell.key
                        emojiKey: recentCell.key
                        side: 52
                        emojiSize: 36
                        onPicked: function (k) { picker.controller.pickEmojiNow(k) }
                    }
                }
            }
        ]
    }

    GridView {
        id: stickerGrid
        visible: picker.controller.tab === 1
        anchors.top: tabs.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        x: 16
        width: picker.width - 32
        cellWidth: width / 5
        cellHeight: cellWidth / 0.78
        bottomMargin: picker.bottomInset
        clip: true
        model: picker.controller.stickerKeys
        delegate: Pressable {
            id: stickerCell
            required property string modelData
            objectName: "sticker-" + stickerCell.modelData
            width: stickerGrid.cellWidth - 10
            height: stickerGrid.cellHeight - 10
            pressedScale: 0.9
            label: ChatVisuals.stickerLabel(stickerCell.modelData)
            onClicked: picker.controller.pickSticker(stickerCell.modelData)
            Column {
                anchors.centerIn: parent
                spacing: 4
                StickerSprite {
                    anchors.horizontalCenter: parent.horizontalCenter
                    sticker: stickerCell.modelData
                    size: 42
                }
                KitText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ChatVisuals.stickerLabel(stickerCell.modelData)
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(11, 500)
                }
            }
        }
    }
}
