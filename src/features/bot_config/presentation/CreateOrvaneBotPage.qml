pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// The new-bot page as the bots page pushes it ("create-orvane-bot"): it holds
// the page's controller for the space and builds the body once it is there.
// Pops with true once a bot has been created, false by the back button.
Item {
    id: root
    property string orvaneId: ""
    property string orvaneName: ""
    // What the bots page hands over; the controller reads the space's list itself.
    property bool orvaneSandboxEnabled: false
    property bool byokSupported: false
    property bool canCreateLocalBridgeBot: true
    property Component hostConsolePage: null
    objectName: "create-orvane-bot-page"

    CreateOrvaneBotPageHandle {
        id: handle
        key: root.orvaneId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        CreateOrvaneBotPageBody {
            controller: handle.controller
            orvaneName: root.orvaneName
            hostConsolePage: root.hostConsolePage
        }
    }
}
