import QtQuick
import Orvane.Widgets
import Orvane.Notifications

// The notification center as the first page of a navigator, so that its
// sheets open over it as they do in the client; the tasks it opens are counted.
OrvaneNavigator {
    id: navigator
    property string openedTask: ""
    property int tasksOpened: 0
    initialPage: Component {
        NotificationCenterPage {
            onOpenTask: function (taskId) {
                navigator.openedTask = taskId
                navigator.tasksOpened = navigator.tasksOpened + 1
            }
        }
    }
}
