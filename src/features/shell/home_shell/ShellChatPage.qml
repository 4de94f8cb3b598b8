pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell
import Orvane.Chat

// A conversation in the shell: the tasks it links open above it, a
// sender's card over it. From a hall, a bot's console on the card sends its
// commands into that hall for as long as the room is open.
ChatPage {
    id: chatPage

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}
    property UserCardSheetComponent userCard: UserCardSheetComponent {}
    property OrvaneBottomSheet senderCardRequest: OrvaneBottomSheet {
        ModalProperty { id: senderUser; name: "userId" }
        ModalProperty { id: senderUserCommands; name: "botCommands" }
    }

    onTaskOpenRequested: (taskId) => chatPage.home.pushOver(chatPage, chatPage.home.taskDetailPage.component,
                                                             "task-detail", { taskId: taskId })
    onDirectTaskRequested: (userId) => chatPage.home.sendDirectTask(userId)
    onUserCardRequested: (userId, botCommands) => chatPage.showSenderCard(userId, botCommands)

    function showSenderCard(userId: string, botCommands: bool) {
        senderUser.value = userId
        if (botCommands && chatPage.controller)
            senderUserCommands.value = chatPage.controller.actions
        else
            senderUserCommands.value = null
        chatPage.senderCardRequest.content = chatPage.userCard.component
        chatPage.senderCardRequest.open(chatPage)
    }
}
