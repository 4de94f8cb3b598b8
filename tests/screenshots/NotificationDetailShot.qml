pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// The detail sheet of the demo's announcement with a link, in a navigator so
// that the sheet opens over a plain page.
OrvaneNavigator {
    id: nav
    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: "通知详情"
    initialPage: Component {
        Rectangle {
            color: Tokens.palette.background
        }
    }
    NotificationSheets {
        id: sheets
    }
    NotificationsHandle {
        id: handle
    }
    // The demo's announcement, once the list has loaded.
    Timer {
        id: wait
        interval: 50
        running: true
        repeat: true
        onTriggered: {
            const controller = handle.controller
            if (!controller || !controller.hasValue)
                return
            wait.stop()
            sheets.showDetail(nav, controller.detail("ntf_demo_announcement", false), null, null)
        }
    }
}
