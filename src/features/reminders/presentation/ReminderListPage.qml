pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// The reminders of one smart view, one list or one search.
Item {
    id: root
    objectName: "ReminderListPage"
    property reminderListRoute route

    ReminderListHandle {
        id: handle
        key: root.route
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        ReminderListPageBody {
            controller: handle.controller
        }
    }
}
