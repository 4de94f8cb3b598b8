import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// What the hall's bots are doing now, as a pill above the composer; with a
// stop control while this device's own model is replying. No space while
// no bot is at work.
Item {
    id: root
    required property string conversationId

    objectName: "chat-bot-activity-slot"
    implicitHeight: loader.item ? (loader.item as Item).implicitHeight : 0
    height: implicitHeight
    visible: implicitHeight > 0

    BotActivityStripHandle {
        id: handle
        key: root.conversationId
    }
    Loader {
        id: loader
        width: root.width
        active: !!handle.controller
        sourceComponent: Component {
            ChatBotActivityPill {
                width: root.width // qmllint disable unqualified
                controller: handle.controller // qmllint disable unqualified
            }
        }
    }
}
