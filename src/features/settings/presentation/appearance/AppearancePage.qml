pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// "外观": the host of the appearance page.
Item {
    id: root
    objectName: "AppearancePage"
    AppearancePageHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        AppearancePageBody {
            controller: handle.controller
        }
    }
}
