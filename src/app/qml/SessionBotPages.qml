import QtQuick
import Orvane.App
import Orvane.BotConfig
import Orvane.Chat

// A bot's detail page and its "编辑资料" dialog by the bot's id, as a
// sender's card in a room a banner opened asks for them.
AppBotPages {
    id: pages
    visible: false

    OrvaneBotDetailRoute {
        id: route
    }
    onOpenRequested: (from, botId, orvaneId, orvaneName) => route.open(from, botId, orvaneId, orvaneName)
    onProfileEditRequested: (card, botId, orvaneId) => {
        const edited = route.editProfile(card, botId, orvaneId)
        const sheet = card as UserCardSheet
        if (sheet)
            sheet.followBotProfileEdit(edited)
    }
}
