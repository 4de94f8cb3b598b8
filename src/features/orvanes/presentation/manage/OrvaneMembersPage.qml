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
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            OrvaneMembersPageBody {
                controller: handle.controller
            }
        }
    }
}
