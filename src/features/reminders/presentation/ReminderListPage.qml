pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Reminders

// The reminders of one smart view, one list or one search.
Item {
    id: root
    objectName: "ReminderListPage"
    property reminderListRoute route
}
