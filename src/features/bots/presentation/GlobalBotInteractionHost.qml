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

    Loader {
        active: !!handle.controller
        anchors.fill: parent
        sourceComponent: Component {
            BotInteractionLayer {
                controller: handle.controller // qmllint disable unqualified
                topInset: root.topInset // qmllint disable unqualified
            }
        }
    }
}
