pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// The detail sheet of an announcement with a link, over a plain page.
Item {
    id: page
    Accessible.role: Accessible.Pane
    Accessible.name: "通知详情"
    Rectangle { anchors.fill: parent; color: Tokens.palette.background }
    Component {
        id: sheet
        NotificationDetailSheet {}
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
            OrvaneModals.showOrvaneBottomSheet(page, sheet, { "detail": controller.detail("ntf_7", false) })
        }
    }
}
