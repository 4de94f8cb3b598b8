pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The card of a bot's account: holds the bot card's controller and builds
// the card once it is there.
Item {
    id: root
    required property string userId
    property bool inSheet: true
    // The hall's actions its console commands go through; none outside a hall.
    property ChatRoomActionsController botCommands: null
    // The sheet closes before a command is posted or the settings open.
    signal closeRequested()
    signal settingsRequested(string botId, string orvaneId, string orvaneName)
    signal profileEditRequested(string botId, string orvaneId)

    implicitHeight: host.implicitHeight

    // The bot's profile was edited elsewhere: the card is fetched again.
    function profileUpdated() {
        if (handle.controller)
            handle.controller.profileUpdated()
    }

    BotCardHandle {
        id: handle
        key: root.userId
    }
    KitPageHost {
        id: host
        width: root.width
        ready: !!handle.controller
        ChatBotCardBody {
            controller: handle.controller
            inSheet: root.inSheet
            botCommands: root.botCommands
            botUserId: root.userId
            onCloseRequested: root.closeRequested()
            onSettingsRequested: function (botId, orvaneId, orvaneName) {
                root.settingsRequested(botId, orvaneId, orvaneName)
            }
            onProfileEditRequested: function (botId, orvaneId) {
                root.profileEditRequested(botId, orvaneId)
            }
        }
    }
}
