pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The slash commands of the bot the next hall message reaches, while the
// input starts with "/"; it takes no space while nothing matches.
Item {
    id: root
    required property string conversationId
    // A tap on a command, with the text it puts in the input.
    signal picked(string insertText)

    objectName: "chat-bot-command-bar"
    implicitHeight: host.implicitHeight
    height: implicitHeight
    visible: implicitHeight > 0

    BotCommandBarHandle {
        id: handle
        key: root.conversationId
    }
    KitPageHost {
        id: host
        width: root.width
        ready: !!handle.controller
        ChatBotCommandList {
            controller: handle.controller
            onPicked: function (insertText) { root.picked(insertText) }
        }
    }
}
