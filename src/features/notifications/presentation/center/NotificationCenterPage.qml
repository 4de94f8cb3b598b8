pragma ComponentBehavior: Bound

// The notification center, the "通知" segment of the messages tab. The tab
// keeps it alive and connects `openTask` to the shell's task opener.
import QtQuick
import QtQml
import Orvane.Widgets
import Orvane.Notifications

Item {
    id: root
    objectName: "notification-center-page"
    signal openTask(string taskId)

    NotificationsHandle {
        id: handle
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        NotificationCenterPageBody {
            controller: handle.controller
            onOpenTask: function (taskId) {
                root.openTask(taskId)
            }
        }
    }
}
