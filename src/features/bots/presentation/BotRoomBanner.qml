pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// A hall's pending bot requests for the user, under the room's header: the
// count and the oldest request; a tap opens the interaction sheet at it.
Item {
    id: root
    required property string orvaneId

    implicitHeight: host.implicitHeight
    height: implicitHeight
    visible: implicitHeight > 0

    OrvaneBotInteractionsHandle {
        id: listHandle
        key: root.orvaneId
    }
    GlobalBotInteractionHostHandle { id: hostHandle }
    KitPageHost {
        id: host
        width: root.width
        ready: root.orvaneId !== "" && !!listHandle.controller && !!hostHandle.controller
        BotRoomBannerPill {
            list: listHandle.controller
            host: hostHandle.controller
        }
    }
}
