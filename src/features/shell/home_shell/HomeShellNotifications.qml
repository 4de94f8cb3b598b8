import QtQuick
import Orvane.Notifications

// The notification center as the messages tab shows it in its own pane. The
// tab's loader makes it outside this file, so the component lives in a file
// whose components are not bound to the place they are declared.
QtObject {
    id: pages
    // A task the center links to.
    signal openTask(string taskId)

    property Component center: Component {
        NotificationCenterPage {
            onOpenTask: (taskId) => pages.openTask(taskId) // qmllint disable unqualified
        }
    }
}
