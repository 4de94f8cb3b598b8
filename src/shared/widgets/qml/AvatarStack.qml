pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The people assigned to something: up to three overlapping avatars and "+N".
Row {
    id: root
    property list<string> names: []
    property list<string> specs: []
    property real size: 24

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: KitRules.avatarStackLabel(root.names)

    KitText {
        visible: root.names.length === 0
        text: "未指派"
        color: Tokens.palette.textTertiary
        font: Tokens.labelFont(12.5, 500)
    }
    Item {
        visible: root.names.length > 0
        width: KitRules.avatarStackWidth(root.names.length, root.size)
        height: root.size
        Repeater {
            model: Math.min(3, root.names.length)
            // Each avatar overlaps the one before it, outlined in the card colour.
            UserAvatar {
                required property int index
                x: index * 0.68 * root.size
                size: root.size
                name: index < root.names.length ? root.names[index] : ""
                spec: index < root.specs.length ? root.specs[index] : ""
                outlineColor: Tokens.palette.card
            }
        }
    }
    KitText {
        visible: root.names.length > 3
        text: KitRules.avatarOverflowLabel(root.names.length)
        anchors.verticalCenter: parent.verticalCenter
        color: Tokens.palette.textTertiary
        font: Tokens.labelFont(12, 600)
    }
}
