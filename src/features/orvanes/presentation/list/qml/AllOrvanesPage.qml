pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// Every space of the user, the current one first, with a search over names
// and role labels, and the create and join rows while no query is set.
Item {
    id: root
    objectName: "AllOrvanesPage"
    readonly property OrvaneListPageController controller: handle.controller

    OrvaneListPageHandle {
        id: handle
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        AllOrvanesPageBody {
            controller: handle.controller
        }
    }
}
