import QtQuick
import Orvane.Design
import Orvane.Chat

// The message search of the demo hall with a query typed.
Rectangle {
    id: shot
    property string conversationId: ""
    property string query: ""
    color: Tokens.palette.background
    ChatSearchHandle {
        id: handle
        key: shot.conversationId
        onControllerChanged: if (handle.controller) {
            handle.controller.setQuery(shot.query)
            handle.controller.searchNow()
        }
    }
    ChatSearchPage {
        anchors.fill: parent
        conversationId: shot.conversationId
        conversationTitle: "晨星工作室"
    }
}
