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
    implicitHeight: loader.item ? (loader.item as Item).implicitHeight : 0
    height: implicitHeight
    visible: implicitHeight > 0

    BotCommandBarHandle {
        id: handle
        key: root.conversationId
    }
    Loader {
        id: loader
        width: root.width
        active: !!handle.controller
        sourceComponent: Component {
            ChatBotCommandList {
                width: root.width // qmllint disable unqualified
                controller: handle.controller // qmllint disable unqualified
                onPicked: function (insertText) { root.picked(insertText) } // qmllint disable unqualified
            }
        }
    }
}
