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

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: names.length === 0 ? "未指派" : names.join("、")

    KitText {
        visible: root.names.length === 0
        text: "未指派"
        color: Tokens.palette.textTertiary
        font: Tokens.v2.label(12.5, color, 500).font
    }
    Item {
        visible: root.names.length > 0
        width: KitRules.avatarStackWidth(root.names.length, root.size)
        height: root.size
        Repeater {
            model: Math.min(3, root.names.length)
            // Initials on a tinted round until the avatar widget draws the AvatarSpec.
            Rectangle {
                required property int index
                x: index * 0.68 * root.size
                width: root.size
                height: root.size
                radius: root.size / 2
                color: Tokens.palette.accentSoft
                border.width: 1.5
                border.color: Tokens.palette.card
                KitText {
                    anchors.centerIn: parent
                    text: String(root.names[parent.index] ?? "").slice(0, 1)
                    color: Tokens.palette.accent
                    font: Tokens.v2.label(root.size * 0.45, color, 600).font
                }
            }
        }
    }
    KitText {
        visible: root.names.length > 3
        text: KitRules.avatarOverflowLabel(root.names.length)
        anchors.verticalCenter: parent.verticalCenter
        color: Tokens.palette.textTertiary
        font: Tokens.v2.label(12, color, 600).font
    }
}
