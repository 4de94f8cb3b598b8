import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The profile page in a navigator with the aura ring sheet over it ("ring").
OrvaneNavigator {
    id: nav
    property Item host: null

    function openDemo(which) {
        if (which === "ring" && nav.host && handle.controller)
            opener.showProRingPickerSheet(nav.host, handle.controller.ringPicker())
    }

    AccountProfileHandle { id: handle }
    ProRingPickerSheetOpener { id: opener }
    initialPage: Component {
        AccountProfilePage {
            id: page
            Component.onCompleted: nav.host = page
        }
    }
}
