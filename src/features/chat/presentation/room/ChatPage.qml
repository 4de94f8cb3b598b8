pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The room of one conversation, as the shell and routes open it. The body
// is built once the page controller is there.
Item {
    id: page
    objectName: "ChatPage"

    property string conversationId: ""
    // A message to show once the room has been laid out.
    property string messageId: ""
    property OrvaneRoute route: null
    readonly property ChatPageController controller: handle.controller

    ChatPageHandle {
        id: handle
        key: page.conversationId
    }
    Repeater {
        model: page.controller ? 1 : 0
        delegate: ChatPageBody {
            width: page.width
            height: page.height
            controller: page.controller
            initialMessageId: page.messageId
        }
    }
}
