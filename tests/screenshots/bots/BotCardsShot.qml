pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Three bot cards (hosted, a local bridge with its console, on-device), the
// hall's command bar after "/", the activity strip and a direct chat's tray.
Flickable {
    id: page
    required property list<string> botUserIds
    required property string hallId
    readonly property bool wide: width >= 1100
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "Bot 资料卡"

    Rectangle { anchors.fill: parent; color: Tokens.palette.background; z: -1 }
    // The hall's actions, which a bridge bot's console posts its commands through.
    ChatPageHandle { id: hall; key: page.hallId }

    Column {
        id: column
        x: 16
        y: 16
        width: page.width - 32
        spacing: 24
        Grid {
            columns: page.wide ? 3 : 1
            spacing: 16
            Repeater {
                model: page.botUserIds
                delegate: ChatBotCard {
                    required property string modelData
                    width: page.wide ? (column.width - 32) / 3 : column.width
                    userId: modelData
                    botCommands: hall.controller ? hall.controller.actions : null
                }
            }
        }
        Column {
            width: Math.min(520, column.width)
            spacing: 8
            ChatBotActivityStrip {
                width: parent.width
                conversationId: page.hallId
            }
            ChatBotCommandBar {
                width: parent.width
                conversationId: page.hallId
            }
        }
        ChatComposerTray {
            width: Math.min(520, column.width)
            open: true
            isHall: false
        }
    }
}
