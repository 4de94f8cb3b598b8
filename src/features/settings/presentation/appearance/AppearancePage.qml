pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// "外观": the host of the appearance page.
Item {
    id: root
    objectName: "AppearancePage"
    // The whole scrolling column's height (a screenshot shows all of it).
    readonly property real contentHeight: host.item ? (host.item as AppearancePageBody).contentHeight : 0
    AppearancePageHandle { id: handle }
    KitPageHost {
        id: host
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        AppearancePageBody {
            controller: handle.controller
        }
    }
}
