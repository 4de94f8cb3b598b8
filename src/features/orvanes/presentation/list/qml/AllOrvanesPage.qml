import QtQuick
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
    // The body comes once the controller is there; the Loader makes it in
    // this page's context, where the ids below are known.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            AllOrvanesPageBody {
                controller: handle.controller
            }
        }
    }
    // qmllint enable unqualified
}
