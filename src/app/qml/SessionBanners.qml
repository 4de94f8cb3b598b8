import QtQuick
import Orvane.App
import Orvane.Notifications

// The banners and announcements of a signed-in session, over every page,
// below the toast; and the pages they open over the window.
AppSessionLayer {
    id: layer
    height: banners.height

    BannerTaskPageComponent {
        id: taskDetailPage
    }
    CreateTaskPageComponent {
        id: createTaskPage
    }

    NotificationBanners {
        id: banners
        objectName: "notification-banners"
        width: layer.width
        navigator: layer.navigator
        onOpenTask: function (taskId) {
            AppFrame.openBannerTask(layer.navigator, taskDetailPage, taskId)
        }
        onOpenDirectTask: function (userId) {
            if (layer.navigator)
                layer.navigator.orvaneRoute(createTaskPage.component, "create-direct-task", { initialAssigneeIds: [userId] })
        }
        // A sender's bot card: its pages over the window, as from the home shell.
        onOpenBotSettings: function (botId, orvaneId, orvaneName) {
            layer.botPages().openRequested(layer.navigator, botId, orvaneId, orvaneName)
        }
        onEditBotProfile: function (botId, orvaneId, card) {
            layer.botPages().profileEditRequested(card, botId, orvaneId)
        }
    }

    // A bot's detail page and its "编辑资料" dialog, made when first asked for.
    SessionBotPagesComponent {
        id: botPagesPage
    }
    Loader {
        id: botPagesLoader
        active: false
        sourceComponent: active ? botPagesPage.component : null
    }
    function botPages(): AppBotPages {
        botPagesLoader.active = true
        return botPagesLoader.item as AppBotPages
    }
}
