import QtQuick
import Orvane.Widgets
import Orvane.Orvanes
import Orvane.Chat
import Orvane.Notifications

// The components notifications open: the detail sheet and the pages routing
// pushes. Kept in a file whose components are not bound to it, so that the
// navigator and the modals can create them (pages that bind their components
// use these).
QtObject {
    id: sheets
    readonly property Component joinRequestsPage: Component {
        OrvaneJoinRequestsPage {}
    }
    readonly property Component managePage: Component {
        OrvaneManagePage {}
    }
    readonly property Component computeUsagePage: Component {
        ComputeUsagePage {}
    }
    // The user card of a sender in a room a banner opened. What its buttons
    // ask for goes out through the signals below, to the banners that
    // opened the room.
    readonly property Component userCard: Component {
        UserCardSheet {
            id: cardSheet
            onTaskRequested: function (userId) { sheets.cardTaskRequested(userId) }
            onBotSettingsRequested: function (botId, orvaneId, orvaneName) {
                sheets.cardBotSettingsRequested(botId, orvaneId, orvaneName)
            }
            onBotProfileEditRequested: function (botId, orvaneId) {
                sheets.cardBotProfileEditRequested(botId, orvaneId, cardSheet)
            }
        }
    }
    // The card's 发任务 (the sheet has closed).
    signal cardTaskRequested(string userId)
    // The bot card's "Bot 设置" (the sheet has closed).
    signal cardBotSettingsRequested(string botId, string orvaneId, string orvaneName)
    // The bot card's "编辑资料": the card is told when the dialog saved.
    signal cardBotProfileEditRequested(string botId, string orvaneId, UserCardSheet card)
    readonly property Component remindersHubPage: Component {
        RemindersHubPage {}
    }
    readonly property Component detailSheet: Component {
        NotificationDetailSheet {
            onActed: (detail) => sheets.detailActed(detail)
        }
    }
    // The detail sheet's action button (the sheet has closed).
    signal detailActed(notificationDetail detail)

    // Shows the detail sheet over `context`; detailRequest answers when it closes.
    function showDetail(context: Item, detail: notificationDetail, host: BannerHostController): bool {
        detailValue.value = detail
        detailHost.value = host
        return sheets.detailRequest.open(context)
    }
    readonly property OrvaneBottomSheet detailRequest: OrvaneBottomSheet {
        content: sheets.detailSheet
        ModalProperty { id: detailValue; name: "detail" }
        ModalProperty { id: detailHost; name: "host" }
    }
}
