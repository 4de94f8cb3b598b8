import QtQuick
import Orvane.Widgets
import Orvane.Schedules

// The recurrence section on the first page of a navigator, so that the
// pickers it opens come over it as they do in the client.
OrvaneNavigator {
    id: navigator
    property RecurrenceSectionController controller: null
    initialPage: Component {
        Item {
            RecurrenceSection {
                width: parent.width
                controller: navigator.controller
            }
        }
    }
}
