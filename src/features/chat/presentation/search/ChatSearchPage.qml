pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Chat

// Searches the messages of one conversation; pops with the chosen message's id.
Item {
    id: page
    objectName: "ChatSearchPage"
    required property string conversationId
    property string conversationTitle: ""
    // The room, for the senders of its loaded messages.
    property ChatRoomController room: null

    ChatSearchHandle {
        id: handle
        key: page.conversationId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        ChatSearchPageBody {
            controller: handle.controller
            conversationTitle: page.conversationTitle
            room: page.room
        }
    }
}
