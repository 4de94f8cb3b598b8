import QtQuick
import Orvane.Widgets
import Orvane.Notifications

// The banners over a navigator, as the frame places them; the tasks they ask
// to open are counted, and the user of a direct task and the bot pages asked
// for kept.
Item {
    id: host
    property string openedTask: ""
    property int tasksOpened: 0
    property string directTaskUser: ""
    // "botId@orvaneId" of the bot detail page and of the profile dialog asked for.
    property string botSettings: ""
    property string botProfileEdit: ""
    property bool profileEditHasCard: false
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
        onOpenBotSettings: function (botId, orvaneId, orvaneName) {
            host.botSettings = botId + "@" + orvaneId
        }
        onEditBotProfile: function (botId, orvaneId, card) {
            host.botProfileEdit = botId + "@" + orvaneId
            host.profileEditHasCard = !!card
        }
    }
}
