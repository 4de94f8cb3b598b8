import QtQuick
import Orvane.Chat
import Orvane.Notifications

// The user card of a sender in a room a banner opened. Kept in a file whose
// components are not bound to it: the modal creates the card elsewhere. What
// its buttons ask for goes to the banners that opened the room.
QtObject {
    id: sheets
    required property NotificationBanners banners

    readonly property Component userCard: Component {
        UserCardSheet {
            id: cardSheet
            onTaskRequested: function (userId) { sheets.banners.openDirectTask(userId) }
            onBotSettingsRequested: function (botId, orvaneId, orvaneName) {
                sheets.banners.openBotSettings(botId, orvaneId, orvaneName)
            }
            onBotProfileEditRequested: function (botId, orvaneId) {
                sheets.banners.editBotProfile(botId, orvaneId, cardSheet)
            }
        }
    }
}
