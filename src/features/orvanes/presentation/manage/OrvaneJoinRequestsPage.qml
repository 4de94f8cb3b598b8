pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The pending requests to join one space, page by page.
Item {
    id: root
    required property string orvaneId

    readonly property JoinRequestsController controller: handle.controller

    JoinRequestsHandle {
        id: handle
        key: root.orvaneId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        OrvaneJoinRequestsPageBody {
            controller: handle.controller
        }
    }
}
