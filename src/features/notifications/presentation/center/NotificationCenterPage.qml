pragma ComponentBehavior: Bound

// The notification center, the "通知" segment of the messages tab. The tab
// keeps it alive and connects `openTask` to the shell's task opener.
import QtQuick
import QtQml
import Orvane.Notifications

Item {
    id: root
    objectName: "notification-center-page"
    signal openTask(string taskId)

    NotificationsHandle {
        id: handle
    }
    // An Instantiator, not a Loader: Qt 6.4's Loader cannot create a
    // component bound to its file.
    Instantiator {
        model: handle.controller ? 1 : 0
        delegate: NotificationCenterPageBody {
            parent: root
            anchors.fill: parent
            controller: handle.controller
            onOpenTask: function (taskId) {
                root.openTask(taskId)
            }
        }
    }
}
