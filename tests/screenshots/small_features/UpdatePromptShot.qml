import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.AppUpdate

// A page in a navigator with the update prompt of the prepared release over it.
OrvaneNavigator {
    id: nav
    property Item host: null

    function openDemo(which) {
        if (nav.host)
            prompts.showPrompt()
    }

    AppUpdatePromptHost {
        id: prompts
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
