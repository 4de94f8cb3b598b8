pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The matching commands in a glass panel: the label in the accent colour,
// then its description on one line.
Item {
    id: root
    required property BotCommandBarController controller
    // A tap on a command, with the text it puts in the input.
    signal picked(string insertText)

    implicitHeight: root.controller.shown ? glass.height + 6 : 0
    visible: root.controller.shown
    Accessible.role: Accessible.List
    Accessible.name: "Bot 命令"

    OrvaneGlass {
        id: glass
        objectName: "inline-bot-command-bar"
        width: root.width
        height: Math.min(root.controller.listHeight, list.count * 46 + 12)
        radius: 18

        ListView {
            id: list
            y: 6
            width: glass.width
            height: glass.height - 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.controller.matches
            delegate: Pressable {
                id: row
                required property botCommandRow command
                objectName: "bot-cmd-" + row.command.label
                width: list.width
                height: 46
                pressedScale: 0.99
                label: row.command.label + " " + row.command.description
                onClicked: root.picked(row.command.insertText)
                KitText {
                    id: labelText
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.command.label
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Tokens.palette.accent
                }
                KitText {
                    x: labelText.x + labelText.implicitWidth + 10
                    width: row.width - x - 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.command.description
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Tokens.palette.textSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
