import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A page in a navigator with the reaction picker open over it ("picker"), or
// the quick reactions page pushed ("quick").
OrvaneNavigator {
    id: nav
    property Item host: null
    function openDemo(name) {
        if (!nav.host)
            return
        if (name === "quick")
            picker.openQuickReactionsPage()
        else
            picker.showReactionPicker("")
    }
    ReactionPicker {
        id: picker
        context: nav.host
    }
    initialPage: Component {
        Rectangle {
            id: page
            color: Tokens.palette.background
            Component.onCompleted: nav.host = page
        }
    }
}
