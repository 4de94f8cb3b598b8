import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The space list in a navigator, so that its create and join dialogs open
// over it ("create" or "join").
OrvaneNavigator {
    id: nav
    property OrvaneListPage listPage: null
    function openDemo(name) {
        if (!nav.listPage)
            return
        if (name === "create")
            nav.listPage.createOrvane()
        else
            nav.listPage.joinOrvane()
    }
    initialPage: Component {
        OrvaneListPage {
            id: list
            userName: "page"
            Component.onCompleted: nav.listPage = list
        }
    }
}
