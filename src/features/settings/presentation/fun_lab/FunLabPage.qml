pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// 不要点: the host of the fun lab, pushed under "fun-lab".
Item {
    id: root
    objectName: "FunLabPage"
    // The whole scrolling column's height (a screenshot shows all of it).
    readonly property real contentHeight: host.item ? (host.item as FunLabPageBody).contentHeight : 0
    FunLabHandle {
        id: handle
    }
    KitPageHost {
        id: host
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        FunLabPageBody {
            controller: handle.controller
        }
    }
}
