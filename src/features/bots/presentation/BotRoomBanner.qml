import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// A hall's pending bot requests for the user, under the room's header: the
// count and the oldest request; a tap opens the interaction sheet at it.
Item {
    id: root
    required property string orvaneId

    implicitHeight: loader.item ? (loader.item as Item).implicitHeight : 0
    height: implicitHeight
    visible: implicitHeight > 0

    OrvaneBotInteractionsHandle {
        id: listHandle
        key: root.orvaneId
    }
    GlobalBotInteractionHostHandle { id: hostHandle }
    Loader {
        id: loader
        width: root.width
        active: root.orvaneId !== "" && !!listHandle.controller && !!hostHandle.controller
        sourceComponent: Component {
            BotRoomBannerPill {
                width: root.width // qmllint disable unqualified
                list: listHandle.controller // qmllint disable unqualified
                host: hostHandle.controller // qmllint disable unqualified
            }
        }
    }
}
