pragma ComponentBehavior: Bound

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
    implicitHeight: host.implicitHeight
    height: implicitHeight
    visible: implicitHeight > 0

    BotActivityStripHandle {
        id: handle
        key: root.conversationId
    }
    KitPageHost {
        id: host
        width: root.width
        ready: !!handle.controller
        ChatBotActivityPill {
            controller: handle.controller
        }
    }
}
