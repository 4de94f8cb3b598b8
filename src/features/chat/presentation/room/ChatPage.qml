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
    // The task of a task card (its tap or the message menu) is to open over the room.
    signal taskOpenRequested(string taskId)
    // The tray's 发任务: the create-task page for a direct task to this user.
    signal directTaskRequested(string userId)
    // A sender's avatar: that user's card; in a hall its bot console sends here.
    signal userCardRequested(string userId, bool botCommands)

    ChatPageHandle {
        id: handle
        key: page.conversationId
    }
    Connections {
        target: page.controller ? page.controller.actions : null
        function onTaskOpenRequested(taskId: string) { page.taskOpenRequested(taskId) }
        function onDirectTaskRequested(userId: string) { page.directTaskRequested(userId) }
        function onUserCardRequested(userId: string, botCommands: bool) { page.userCardRequested(userId, botCommands) }
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        ChatPageBody {
            controller: page.controller
            initialMessageId: page.messageId
        }
    }
}
