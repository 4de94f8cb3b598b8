import QtQuick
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
    // The body comes once the controller is there; the Loader makes it in
    // this page's context, where the ids below are known.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            OrvaneMembersPageBody {
                controller: handle.controller
            }
        }
    }
    // qmllint enable unqualified
}
