import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// Opens a bot's pages by the bot's id from anywhere in the client: the detail
// page (the bot card's "Bot 设置"; a page closed after a change reloads the
// space) and the quick profile dialog ("编辑资料").
Item {
    id: root
    visible: false

    OrvaneBotDetailRouteHandle { id: handle }
    Component {
        id: detailPage
        OrvaneBotDetailPage {}
    }
    Component {
        id: quickProfileForm
        BotQuickProfileForm {}
    }

    // Pushes the page on the navigator `from` lies in; detailClosed tells
    // whether the page closed reporting a change (the space reloads then).
    signal detailClosed(string botId, bool changed)
    function open(from: Item, botId: string, orvaneId: string, orvaneName: string): bool {
        if (!handle.controller)
            return false
        handle.controller.openOrvaneBotDetailById(from, detailPage, botId, orvaneId, orvaneName)
        return true
    }
    Connections {
        target: handle.controller
        function onDetailClosed(botId: string, orvaneId: string, changed: bool) { root.detailClosed(botId, changed) }
    }

    // The "编辑资料" dialog, or null when it could not open; it confirms
    // (decides true) when a bot came back from the service, so that the
    // caller refreshes what shows it.
    function editProfile(from: Item, botId: string, orvaneId: string): OrvaneDialog {
        profileSpace.value = orvaneId
        profileBot.value = botId
        return profileDialog.open(from) ? profileDialog : null
    }
    OrvaneDialog {
        id: profileDialog
        title: "编辑资料"
        maxWidth: 460
        content: quickProfileForm
        ModalProperty { id: profileSpace; name: "orvaneId" }
        ModalProperty { id: profileBot; name: "botId" }
    }
}
