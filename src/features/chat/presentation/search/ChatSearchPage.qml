import QtQuick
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
    Loader {
        anchors.fill: parent
        active: !!handle.controller
        sourceComponent: Component {
            ChatSearchPageBody {
                controller: handle.controller // qmllint disable unqualified
                conversationTitle: page.conversationTitle // qmllint disable unqualified
                room: page.room // qmllint disable unqualified
            }
        }
    }
}
