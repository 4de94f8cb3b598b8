import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Opens what a long press, a secondary click or the menu key on a row opens:
// the message menu with its reaction bar, or the failed row's sheet, and
// carries out the choice. Choices that lead elsewhere (forward, remind,
// report, mute, more reactions) are announced for the page.
Item {
    id: menu
    required property ChatRoomActionsController actions

    signal forwardRequested(string messageId)
    signal remindRequested(string messageId)
    signal reportRequested(string messageId)
    signal muteRequested(string messageId)
    signal moreReactionsRequested(string messageId)
    // The discarded row's undo snackbar.
    signal discarded()

    // anchor: the bubble's rectangle in window coordinates (empty: at the menu item itself).
    function open(messageId: string, rowKey: string, anchor: rect) {
        menu.actions.openMenu(messageId)
        if (menu.actions.menuKind === ChatRoomActionsController.FailedSheet) {
            failedSheet.items = menu.actions.menuItems()
            failedSheet.key = rowKey
            failedSheet.open(menu)
            return
        }
        if (menu.actions.menuKind !== ChatRoomActionsController.Menu)
            return
        messageMenu.alignRight = menu.actions.menuOwnMessage
        messageMenu.header = menu.actions.menuShowsReactions ? reactionHeader : null
        messageMenu.items = menu.actions.menuItems()
        messageMenu.key = messageId
        menu.mine = menu.actions.myReactionKeys(messageId)
        messageMenu.openAt(menu, anchor)
    }
    OrvaneActionSheet {
        id: failedSheet
        title: "这条消息没有发出去"
        onDecided: (value) => {
            if (value === "retry") {
                menu.actions.retryFailed(failedSheet.key)
            } else if (value === "discard") {
                menu.actions.discardFailed(failedSheet.key)
                menu.discarded()
            }
        }
    }
    OrvaneAnchoredMenu {
        id: messageMenu
        onDecided: (value) => {
            const messageId = messageMenu.key
            if (typeof value !== "string" || value === "")
                return
            if (value === "react-more")
                menu.moreReactionsRequested(messageId)
            else if (value === "forward")
                menu.forwardRequested(messageId)
            else if (value === "remind")
                menu.remindRequested(messageId)
            else if (value === "report")
                menu.reportRequested(messageId)
            else if (value === "mute")
                menu.muteRequested(messageId)
            else
                menu.actions.chooseMenuValue(messageId, value)
        }
    }

    property var mine: []
    Component {
        id: reactionHeader
        ChatReactionBar {
            mine: menu.mine // qmllint disable unqualified
        }
    }
}
