pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The people assigned to something: up to three overlapping avatars and "+N".
Row {
    id: root
    property var names: []
    property var specs: []
    property real size: 24
    readonly property int count: KitRules.entryCount(root.names)

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: KitRules.avatarStackLabel(root.names)

    KitText {
        visible: root.count === 0
        text: "未指派"
        color: Tokens.palette.textTertiary
        font: Tokens.labelFont(12.5, 500)
    }
    Item {
        visible: root.count > 0
        width: KitRules.avatarStackWidth(root.count, root.size)
        height: root.size
        Repeater {
            model: Math.min(3, root.count)
            // Each avatar overlaps the one before it, outlined in the card colour.
            UserAvatar {
                required property int index
                x: index * 0.68 * root.size
                size: root.size
                name: KitRules.textAt(root.names, index)
                spec: KitRules.textAt(root.specs, index)
                outlineColor: Tokens.palette.card
            }
        }
    }
    KitText {
        visible: root.count > 3
        text: KitRules.avatarOverflowLabel(root.count)
        anchors.verticalCenter: parent.verticalCenter
        color: Tokens.palette.textTertiary
        font: Tokens.labelFont(12, 600)
    }
}
