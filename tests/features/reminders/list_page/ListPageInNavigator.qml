import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// A navigator whose first page pushes the reminder list page as the hub
// does: under the route's name, with the route as the page's property.
OrvaneNavigator {
    id: navigator
    property reminderListRoute route
    initialPage: Component {
        Item {
            id: opener
            objectName: "reminder-list-opener"
            function openList() {
                listRoute.name = navigator.route.routeName
                listRoute.push(opener)
            }
            OrvanePush {
                id: listRoute
                pageComponent: listPage
                ModalProperty {
                    name: "route"
                    value: navigator.route
                }
            }
            Component {
                id: listPage
                ReminderListPage {}
            }
        }
    }
}
