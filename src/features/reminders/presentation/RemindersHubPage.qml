pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// The entry to the user's reminders: the smart views, the completed ones,
// the lists and a search. It takes no parameters.
Item {
    id: root
    objectName: "RemindersHubPage"
    RemindersHubHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        RemindersHubPageBody {
            controller: handle.controller
        }
    }
}
