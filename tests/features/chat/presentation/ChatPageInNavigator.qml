import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The conversation page as the first page of a navigator, so that its sheets
// and the pages it opens come over it as they do in the client.
OrvaneNavigator {
    id: navigator
    property string conversationId: ""
    initialPage: Component {
        ChatPage {
            conversationId: navigator.conversationId
        }
    }
}
