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
    // The body comes once the controller is there; the Loader makes it in
    // this page's context, where the ids below are known.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            OrvaneJoinRequestsPageBody {
                controller: handle.controller
            }
        }
    }
    // qmllint enable unqualified
}
