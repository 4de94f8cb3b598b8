import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The room's pinned messages on frosted glass: the shown pin's place among
// them ("置顶 i/n") and its preview; a tap shows that message and moves on to
// the next pin; the list button shows them all; the close button unpins the
// shown one where the user may pin.
Pressable {
    id: root
    required property chatPinnedBarInfo info
    required property ChatPageController controller

    height: 42
    pressedScale: 0.98
    label: root.info.label + " " + root.info.preview
    onClicked: root.controller.tapPinnedBar()

    OrvaneGlass {
        anchors.fill: parent
        radius: 18
        blur: 14
        Row {
            x: 10
            width: parent.width - 16
            height: parent.height
            spacing: 0
            RoomGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "pin"
                color: Tokens.palette.accent
            }
            Item {
                width: 5
                height: 1
            }
            KitText {
                id: countLabel
                objectName: "chat-pins-label"
                anchors.verticalCenter: parent.verticalCenter
                text: root.info.label
                font: Tokens.numberFont(12, 700)
                color: Tokens.palette.accent
            }
            Item {
                width: 8
                height: 1
            }
            KitText {
                objectName: "chat-pins-preview"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 16 - 5 - countLabel.width - 8 - buttons.width
                text: root.info.preview
                font: Tokens.labelFont(12.5, 400)
                color: Tokens.palette.textSecondary
            }
            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Pressable {
                    objectName: "chat-pin-list"
                    visible: root.info.count > 1
                    width: 32
                    height: 32
                    shape: "circle"
                    pressedScale: 0.84
                    label: "全部置顶"
                    onClicked: root.controller.showAllPins()
                    RoomGlyph {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: "list"
                        color: Tokens.palette.textSecondary
                    }
                    OrvaneToolTip {
                        target: parent
                        text: "全部置顶"
                    }
                }
                Pressable {
                    id: unpin
                    objectName: "chat-pin-unpin"
                    visible: root.info.canUnpin
                    width: 30
                    height: 30
                    shape: "circle"
                    pressedScale: 0.84
                    label: "取消置顶这条"
                    onClicked: root.controller.unpinShown()
                    KitIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        size: 16
                        name: "close"
                        color: Tokens.palette.textTertiary
                    }
                    OrvaneToolTip {
                        target: unpin
                        text: "取消置顶这条"
                    }
                }
            }
        }
    }
}
