pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Notifications

// The in-app banner over a plain page, as the banner host shows it.
Item {
    id: page
    Accessible.role: Accessible.Pane
    Accessible.name: "横幅"
    Rectangle { anchors.fill: parent; color: Tokens.palette.background }
    NotificationBanners {
        y: 12
        width: page.width
    }
}
