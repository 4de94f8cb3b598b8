pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The members the next hall message addresses, one removable chip each.
ChatBarSurface {
    id: root
    required property ChatComposerController controller

    objectName: "chat-mention-bar"
    Accessible.role: Accessible.List
    Accessible.name: "提醒的成员"

    Item {
        width: parent.width
        height: 28
        KitText {
            id: at
            anchors.verticalCenter: parent.verticalCenter
            text: "@"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Tokens.palette.accent
        }
        ListView {
            x: at.width + 8
            width: parent.width - x
            height: 28
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            model: root.controller.mentionTargets
            delegate: RoundRect {
                id: chip
                required property string userId
                required property string name
                required property bool isBot
                required property bool isAll
                readonly property color tone: chip.isAll ? Tokens.palette.warning : Tokens.palette.accent
                objectName: "mention-chip-" + chip.userId
                height: 28
                width: chipRow.implicitWidth + 20
                radius: 14
                color: Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, Tokens.isDark ? 0.22 : 0.1)
                border.width: 1
                border.color: Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, 0.35)
                Accessible.role: Accessible.ListItem
                Accessible.name: "@" + chip.name
                Row {
                    id: chipRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    KitText {
                        visible: chip.isBot
                        anchors.verticalCenter: parent.verticalCenter
                        text: "🤖"
                        font: Tokens.labelFont(13.5, 400)
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "@" + chip.name
                        textFormat: Text.PlainText
                        font: Tokens.labelFont(12.5, 600)
                        color: chip.tone
                    }
                    Pressable {
                        objectName: "mention-chip-remove-" + chip.userId
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15
                        height: 15
                        shape: "circle"
                        label: "移除 @" + chip.name
                        onClicked: {
                            root.controller.removeMentionTarget(chip.userId)
                        }
                        KitIcon {
                            width: 15
                            height: 15
                            name: "close"
                            color: Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, 0.85)
                        }
                    }
                }
            }
        }
    }
}
