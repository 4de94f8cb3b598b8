pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The quick reactions in eight equal places: each current one (a tap removes
// it unless it is the last), then an empty circle per free place.
Row {
    id: slots
    required property QuickReactionsController controller
    readonly property real slotWidth: slots.width / slots.controller.maximum

    Repeater {
        model: slots.controller.keys
        delegate: Pressable {
            id: chosen
            required property string modelData
            objectName: "quick-" + chosen.modelData
            width: slots.slotWidth
            height: 44
            pressedScale: 0.86
            label: "移除" + ChatVisuals.emojiLabel(chosen.modelData)
            onClicked: slots.controller.toggle(chosen.modelData)
            EmojiView {
                anchors.centerIn: parent
                width: 32
                height: 32
                size: 32
                emoji: chosen.modelData
            }
        }
    }
    Repeater {
        model: Math.max(0, slots.controller.maximum - slots.controller.count)
        delegate: Item {
            width: slots.slotWidth
            height: 44
            Accessible.ignored: true
            RoundRect {
                anchors.centerIn: parent
                width: 28
                height: 28
                radius: 14
                color: Tokens.palette.fill
            }
        }
    }
}
