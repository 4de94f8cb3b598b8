pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// Every member of one space, with search, role filters and the member sheet.
Item {
    id: root
    required property string orvaneId

    readonly property OrvaneMembersController controller: handle.controller

    OrvaneMembersHandle {
        id: handle
        key: root.orvaneId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        OrvaneMembersPageBody {
            controller: handle.controller
        }
    }
}
