import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Report

// The user card in a bottom sheet: the card of `userId`, loaded from the
// cache first and then from the service.
VurireSheet {
    id: sheet
    objectName: "user-card-sheet"
    // Set by the opener once the sheet's loader has made it.
    property string userId: ""
    // Asks the shell to open the direct chat (the room is not open yet).
    signal directChatOpened(string conversationId)
    // Asks the shell for a new task addressed to this user; the sheet has closed.
    signal taskRequested(string userId)
    // A bot's card: posts its console commands into the hall (set by the hall room).
    property var sendBotCommand: null
    signal botSettingsRequested(string botId, string orvaneId, string orvaneName)
    signal botProfileEditRequested(string botId, string orvaneId)
    // A bot came back from the "编辑资料" dialog: the bot card is fetched again.
    signal botProfileEdited()
    // The opener hands back the dialog it showed for botProfileEditRequested.
    function followBotProfileEdit(edited: OrvaneDialog) {
        sheet.followedEdit = edited
    }
    property OrvaneDialog followedEdit: null
    readonly property Connections followingEdit: Connections {
        target: sheet.followedEdit
        function onConfirmed() { sheet.botProfileEdited() }
        function onClosed() { sheet.followedEdit = null }
    }

    title: "资料卡"
    heightFactor: 0.62

    body: Component {
        Item {
            id: holder
            // Set by the sheet when it loads its body.
            property VurireSheet sheet: null
            readonly property UserCardSheet cardSheet: holder.sheet ? holder.sheet as UserCardSheet : null
            width: parent ? parent.width : 400
            implicitHeight: (cardLoader.item ? (cardLoader.item as Item).implicitHeight : 120) + 16
            function opened(id: string) {
                if (!holder.cardSheet)
                    return
                holder.cardSheet.directChatOpened(id)
                if (holder.cardSheet.route)
                    holder.cardSheet.route.close(id)
            }
            function sendTask(id: string) {
                if (!holder.cardSheet)
                    return
                const cardSheet = holder.cardSheet
                if (cardSheet.route)
                    cardSheet.route.dismiss()
                cardSheet.taskRequested(id)
            }
            function back() {
                if (holder.cardSheet && holder.cardSheet.route)
                    holder.cardSheet.route.dismiss()
            }
            UserCardHandle {
                id: handle
                key: holder.cardSheet ? holder.cardSheet.userId : ""
            }
            ReportSheetOpener {
                id: reports
                context: holder
            }
            Loader {
                id: cardLoader
                x: 16
                width: parent.width - 32
                active: !!handle.controller
                // A bot's account shows the bot card in place of the person card.
                sourceComponent: handle.controller && handle.controller.card.isBot ? botCard : personCard
            }
            Component {
                id: botCard
                ChatBotCard {
                    id: botCardView
                    userId: holder.cardSheet ? holder.cardSheet.userId : "" // qmllint disable unqualified
                    inSheet: true
                    sendBotCommand: holder.cardSheet ? holder.cardSheet.sendBotCommand : null // qmllint disable unqualified
                    onCloseRequested: holder.back() // qmllint disable unqualified
                    onSettingsRequested: function (botId, orvaneId, orvaneName) {
                        if (holder.cardSheet) // qmllint disable unqualified
                            holder.cardSheet.botSettingsRequested(botId, orvaneId, orvaneName) // qmllint disable unqualified
                    }
                    onProfileEditRequested: function (botId, orvaneId) {
                        if (holder.cardSheet) // qmllint disable unqualified
                            holder.cardSheet.botProfileEditRequested(botId, orvaneId) // qmllint disable unqualified
                    }
                    Connections {
                        target: holder.cardSheet // qmllint disable unqualified
                        function onBotProfileEdited() { botCardView.profileUpdated() }
                    }
                }
            }
            Component {
                id: personCard
                UserCardView {
                    controller: handle.controller // qmllint disable unqualified
                    inSheet: true
                    onDirectChatOpened: function (id) { holder.opened(id) } // qmllint disable unqualified
                    onReturnedToRoom: holder.back() // qmllint disable unqualified
                    onTaskRequested: function (id) { holder.sendTask(id) } // qmllint disable unqualified
                    onReportRequested: function (userId, displayName) {
                        reports.showReportSheet("USER", userId, displayName) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
