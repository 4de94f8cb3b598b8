pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Example

// The notes page as routes and tests push it: a thin host. It holds the
// controller's handle and the kit's page host builds the body once the
// controller is there, so the body never guards against a missing controller.
Item {
    id: root

    ExampleNotesHandle {
        id: handle
    }

    KitPageHost {
        anchors.fill: parent
        // `!!`: Qt 6.4's compiler has no typed `!== null` for objects.
        ready: !!handle.controller
        ExampleNotesPageBody {
            controller: handle.controller
        }
    }
}
