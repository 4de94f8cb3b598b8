import QtQuick
import Orvane.Example

// The notes page as routes and tests push it: a thin host. It holds the
// controller's handle and shows the body once the controller is there, so
// the body never guards against a missing controller.
Item {
    id: root

    ExampleNotesHandle {
        id: handle
    }

    Loader {
        anchors.fill: parent
        // `!!`: Qt 6.4's compiler has no typed `!== null` for objects.
        active: !!handle.controller
        sourceComponent: Component {
            ExampleNotesPageBody {
                // Qt 6.4's tools do not follow a page's ids into a loader's
                // component (a bound component cannot be loaded there).
                controller: handle.controller // qmllint disable unqualified
            }
        }
    }
}
