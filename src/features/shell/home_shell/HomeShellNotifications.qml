import QtQuick
import Orvane.Notifications

// The notification center as the messages tab shows it in its own pane. The
// tab's loader makes it outside this file, so the component lives in a file
// whose components are not bound to the place they are declared.
QtObject {
    id: pages
    // function (taskId): opens a task the center links to.
    property var openTask: null

    property Component center: Component {
        NotificationCenterPage {
            onOpenTask: function (taskId) { // qmllint disable unqualified
                if (typeof pages.openTask === "function") // qmllint disable unqualified
                    pages.openTask(taskId) // qmllint disable unqualified
            }
        }
    }
}
