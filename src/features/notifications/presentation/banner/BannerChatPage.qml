pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Chat
import Orvane.Notifications

// The room a banner opens: its task cards open the task through the banners,
// and a sender's avatar the sender's card, whose bot console sends into this
// room. The card's 发消息 pushes the direct chat over it, a room of the same
// kind.
ChatPage {
    id: chatPage

    // The banners that opened the room; what it asks for goes to them.
    required property NotificationBanners banners
    property BannerCardSheets cards: BannerCardSheets {
        id: cards
        banners: chatPage.banners
    }

    onTaskOpenRequested: (taskId) => chatPage.banners.openTask(taskId)
    onDirectTaskRequested: (userId) => chatPage.banners.openDirectTask(userId)
    onUserCardRequested: (userId, botCommands) => chatPage.showSenderCard(userId, botCommands)

    function showSenderCard(userId: string, botCommands: bool) {
        cardUser.value = userId
        if (botCommands && chatPage.controller)
            cardUserCommands.value = chatPage.controller.actions
        else
            cardUserCommands.value = null
        chatPage.cardRequest.open(chatPage)
    }
    property OrvaneBottomSheet cardRequest: OrvaneBottomSheet {
        content: cards.userCard
        ModalProperty { id: cardUser; name: "userId" }
        ModalProperty { id: cardUserCommands; name: "botCommands" }
        // The card closes with the direct chat's id once it is there; the
        // room opens once the sheet is off the navigator.
        onDecided: (conversationId) => {
            if (typeof conversationId === "string" && conversationId.length > 0)
                chatPage.banners.openRoom(conversationId)
        }
    }
}
