import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The profile page in a navigator with the aura ring sheet ("ring"), the
// avatar dialog ("avatar") or the nickname dialog ("nickname") over it.
OrvaneNavigator {
    id: nav
    property Item host: null

    function openDemo(which) {
        if (!nav.host || !handle.controller)
            return
        if (which === "ring")
            flows.pickRing(nav.host)
        else if (which === "avatar")
            flows.changeAvatar(nav.host)
        else if (which === "nickname")
            flows.editNickname(nav.host)
    }

    AccountProfileHandle { id: handle }
    AccountProfileFlows {
        id: flows
        controller: handle.controller
    }
    initialPage: Component {
        AccountProfilePage {
            id: page
            Component.onCompleted: nav.host = page
        }
    }
}
