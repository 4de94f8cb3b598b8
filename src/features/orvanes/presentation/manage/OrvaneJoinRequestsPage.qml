import QtQuick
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
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            OrvaneJoinRequestsPageBody {
                controller: handle.controller
            }
        }
    }
}
