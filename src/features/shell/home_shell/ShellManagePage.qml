pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Orvanes
import Orvane.Identity
import Orvane.BotConfig

// A space's management page in the shell: its bots' pages above it, and its
// avatar through the one avatar flow (pick, crop; the page uploads).
OrvaneManagePage {
    id: manage

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}

    onBotsRequested: function (orvaneName) {
        manage.home.pushOver(manage, orvaneBotsComponent, "orvane-bots",
                             { orvaneId: manage.orvaneId, orvaneName: orvaneName })
    }
    onAvatarPickRequested: function (title) {
        spaceAvatarFlow.title = title
        spaceAvatarFlow.start()
    }
    AvatarPickFlow {
        id: spaceAvatarFlow
        onPicked: function (path) { manage.avatarPicked(path) }
    }

    Component {
        id: orvaneBotsComponent
        OrvaneBotsPage {
            hostConsolePage: manage.home.localHostConsolePage.component
            createPage: createBotComponent
        }
    }
    Component {
        id: createBotComponent
        CreateOrvaneBotPage {
            hostConsolePage: manage.home.localHostConsolePage.component
        }
    }
}
