import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// A page of a navigator that opens bots' detail pages by id, as the shell
// does from the bot card; it keeps the last answer of each open.
OrvaneNavigator {
    id: navigator
    property var lastResult: undefined
    property int answers: 0
    initialPage: Component {
        Item {
            id: host
            objectName: "route-host"
            OrvaneBotDetailRoute {
                id: route
                onDetailClosed: (botId, changed) => {
                    navigator.lastResult = changed
                    navigator.answers += 1
                }
            }
            function openBot(botId, orvaneId) {
                route.open(host, botId, orvaneId, "岚驿")
            }
        }
    }
}
