import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// A reminder list page as the hub pushes it, the first page of a navigator.
OrvaneNavigator {
    id: navigator
    property reminderListRoute route
    initialPage: Component {
        ReminderListPage {
            route: navigator.route
        }
    }
}
