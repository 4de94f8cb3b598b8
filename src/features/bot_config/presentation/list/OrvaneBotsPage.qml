pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// The bots of one space: the live list, the local-host banner, the hall's
// default duty bot, and the way to each bot's detail page and to a new bot.
Item {
    id: root
    required property string orvaneId
    property string orvaneName: ""
    // The create page, once the shell hands it over ("create-orvane-bot").
    property Component createPage: null
    // The local host console ("local-host-console"), when the shell has one.
    property Component hostConsolePage: null

    OrvaneBotsPageHandle {
        id: handle
        key: root.orvaneId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        OrvaneBotsPageBody {
            controller: handle.controller
            orvaneId: root.orvaneId
            orvaneName: root.orvaneName
            createPage: root.createPage
            hostConsolePage: root.hostConsolePage
        }
    }
}
