pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The reactions hanging at a bubble's top corner: at most three emoji
// stacked 16 px apart (the first on top), the total when it says more than
// "one of someone else's", and a sheet of every reaction on a tap.
Pressable {
    id: cluster
    objectName: "tapback-cluster"
    // The shown reactions' keys (three at most), the total and whether one is mine.
    property list<string> keys: []
    property int total: 0
    property bool mine: false
    property bool showTotal: false
    property string accessibleText: ""

    width: stack.width + (cluster.showTotal ? count.implicitWidth + 4 : 0)
    height: 26
    pressedScale: 0.9
    radius: 13
    label: cluster.accessibleText

    Item {
        id: stack
        width: cluster.keys.length > 0 ? (cluster.keys.length - 1) * 16 + 24 : 0
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: cluster.keys
            delegate: Item {
                id: slot
                required property string modelData
                required property int index
                objectName: "tapback-" + slot.modelData
                x: slot.index * 16
                z: cluster.keys.length - slot.index
                width: 24
                height: 24
                KitText {
                    anchors.centerIn: parent
                    text: ChatVisuals.emojiGlyph(slot.modelData)
                    font.pixelSize: 18
                }
            }
        }
    }
    KitText {
        id: count
        visible: cluster.showTotal
        anchors.left: stack.right
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: String(cluster.total)
        color: cluster.mine ? Tokens.palette.accent : Tokens.palette.textSecondary
        font: Tokens.labelFont(12, 700)
    }
}
