pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Chat
import Orvane.BotConfig

// A user's card over the shell: a direct chat or a task with them; for a
// bot, its settings and its profile, over the whole window.
UserCardSheet {
    id: cardSheet

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}
    property OrvaneBotDetailRoute botDetailRoute: OrvaneBotDetailRoute {}

    onDirectChatOpened: function (id) { cardSheet.home.openConversation(id, "") }
    onTaskRequested: function (userId) { cardSheet.home.sendDirectTask(userId) }
    onBotSettingsRequested: function (botId, orvaneId, orvaneName) {
        cardSheet.botDetailRoute.open(cardSheet.home.view, botId, orvaneId, orvaneName)
    }
    onBotProfileEditRequested: function (botId, orvaneId) {
        cardSheet.followBotProfileEdit(cardSheet.botDetailRoute.editProfile(cardSheet.home.view, botId, orvaneId))
    }
}
