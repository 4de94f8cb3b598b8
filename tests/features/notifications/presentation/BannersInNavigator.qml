import QtQuick
import Orvane.Widgets
import Orvane.Notifications

// The banners over a navigator, as the frame places them; the tasks they ask
// to open are counted, and the user of a direct task kept.
Item {
    id: host
    property string openedTask: ""
    property int tasksOpened: 0
    property string directTaskUser: ""
    readonly property BannerHostController banners: banner.controller
    OrvaneNavigator {
        id: navigator
        objectName: "banners-navigator"
        anchors.fill: parent
        initialPage: Component {
            Item {}
        }
    }
    NotificationBanners {
        id: banner
        width: host.width
        navigator: navigator
        onOpenTask: function (taskId) {
            host.openedTask = taskId
            host.tasksOpened = host.tasksOpened + 1
        }
        onOpenDirectTask: function (userId) {
            host.directTaskUser = userId
        }
    }
}
