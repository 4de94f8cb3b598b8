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
    // function (insertText) called with the picked command's text.
    property var pick: null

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
            pick: root.pick
        }
    }
}
