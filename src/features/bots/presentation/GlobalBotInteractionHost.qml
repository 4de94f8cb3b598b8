pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// The app-wide layer of bot interactions around every page: the pending pill
// near the top, and the interaction sheet over a barrier when it is open.
Item {
    id: root
    default property alias content: pages.data
    property real topInset: 0

    GlobalBotInteractionHostHandle { id: handle }

    Item {
        id: pages
        anchors.fill: parent
    }

    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        BotInteractionLayer {
            controller: handle.controller
            topInset: root.topInset
        }
    }
}
