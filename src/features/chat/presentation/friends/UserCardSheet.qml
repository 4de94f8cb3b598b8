pragma ComponentBehavior: Bound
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
    // A bot's card: the hall's actions its console commands go through (set by the hall room).
    property ChatRoomActionsController botCommands: null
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
            implicitHeight: (cardHost.item ? cardHost.implicitHeight : 120) + 16
            function opened(id: string) {
                sheet.directChatOpened(id)
                if (sheet.route)
                    sheet.route.close(id)
            }
            function sendTask(id: string) {
                if (sheet.route)
                    sheet.route.dismiss()
                sheet.taskRequested(id)
            }
            function back() {
                if (sheet.route)
                    sheet.route.dismiss()
            }
            UserCardHandle {
                id: handle
                key: sheet.userId
            }
            ReportSheetOpener {
                id: reports
                context: holder
            }
            KitPageHost {
                id: cardHost
                x: 16
                width: holder.width - 32
                ready: !!handle.controller
                // A bot's account shows the bot card in place of the person card.
                body: handle.controller && handle.controller.card.isBot ? botCard : personCard
            }
            Component {
                id: botCard
                ChatBotCard {
                    id: botCardView
                    userId: sheet.userId
                    inSheet: true
                    botCommands: sheet.botCommands
                    onCloseRequested: holder.back()
                    onSettingsRequested: function (botId, orvaneId, orvaneName) {
                        sheet.botSettingsRequested(botId, orvaneId, orvaneName)
                    }
                    onProfileEditRequested: function (botId, orvaneId) {
                        sheet.botProfileEditRequested(botId, orvaneId)
                    }
                    Connections {
                        target: sheet
                        function onBotProfileEdited() { botCardView.profileUpdated() }
                    }
                }
            }
            Component {
                id: personCard
                UserCardView {
                    controller: handle.controller
                    inSheet: true
                    onDirectChatOpened: function (id) { holder.opened(id) }
                    onReturnedToRoom: holder.back()
                    onTaskRequested: function (id) { holder.sendTask(id) }
                    onReportRequested: function (userId, displayName) {
                        reports.showReportSheet("USER", userId, displayName)
                    }
                }
            }
        }
    }
}
