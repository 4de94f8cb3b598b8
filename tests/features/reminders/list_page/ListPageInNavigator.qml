import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// The reminder list page as the first page of a navigator, as the hub pushes it.
OrvaneNavigator {
    id: navigator
    property reminderListRoute route
    initialPage: Component {
        ReminderListPage {
            route: navigator.route
        }
    }
}
