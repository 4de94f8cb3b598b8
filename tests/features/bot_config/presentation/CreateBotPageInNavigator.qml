import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// The new-bot page as the first page of a navigator, so that its sheets and
// subpages come over it as they do in the client.
OrvaneNavigator {
    id: navigator
    property string orvaneId: ""
    initialPage: Component {
        CreateOrvaneBotPage {
            orvaneId: navigator.orvaneId
            orvaneName: "独居"
        }
    }
}
