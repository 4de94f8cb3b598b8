import QtQuick
import Orvane.Widgets
import Orvane.Shell
import Orvane.App
import Orvane.Tasks
import Orvane.Bots
import Orvane.BotConfig
import Orvane.Notifications

// The layers around every page, from the outside in: the backdrop that
// paints the palette background once for the whole app, the in-app banner
// host, then the root navigator whose first page is the gate.
FocusScope {
    id: layers
    objectName: "app-layers"
    readonly property OrvaneNavigator navigator: rootNavigator

    OrvaneBackdrop {
        anchors.fill: parent
        ocean: false

        NotificationBannerHost {
            id: bannerHost
            objectName: "notification-banner-host"
            anchors.fill: parent
            // Over the whole shell, not into a split pane; nothing while that
            // task's detail is already open.
            onTaskBannerTapped: function (taskId) {
                AppFrame.openBannerTask(rootNavigator, taskDetailPage, taskId)
            }

            OrvaneNavigator {
                id: rootNavigator
                objectName: "root-navigator"
                anchors.fill: parent
                focus: true
                initialName: "root"
                initialPage: Component {
                    RootGate {}
                }
            }
            // The banners and announcements, over every page, below the toast.
            NotificationBanners {
                objectName: "notification-banners"
                y: bannerHost.bannerTop
                width: parent.width
                navigator: rootNavigator
                onOpenTask: function (taskId) {
                    AppFrame.openBannerTask(rootNavigator, taskDetailPage, taskId)
                }
                onOpenDirectTask: function (userId) {
                    rootNavigator.orvaneRoute(createTaskPage, "create-direct-task", { initialAssigneeIds: [userId] })
                }
                // A sender's bot card: its pages over the window, as from the home shell.
                onOpenBotSettings: function (botId, orvaneId, orvaneName) {
                    botDetailRoute.open(rootNavigator, botId, orvaneId, orvaneName)
                }
                onEditBotProfile: function (botId, orvaneId, card) {
                    card.followBotProfileEdit(botDetailRoute.editProfile(card, botId, orvaneId))
                }
            }
        }
        GlobalBotInteractionHost { anchors.fill: parent }
    }

    // Over everything, pages and modals alike.
    FrameRateOverlay {
        anchors.fill: parent
    }

    // A bot's detail page and its "编辑资料" dialog by the bot's id.
    OrvaneBotDetailRoute {
        id: botDetailRoute
    }
    Component {
        id: createTaskPage
        CreateTaskPage {}
    }
    Component {
        id: taskDetailPage
        TaskDetailPage {
            id: detailPage
            property ActiveTaskDetailTracker tracker: ActiveTaskDetailTracker {
                taskId: detailPage.taskId
                route: detailPage.route
            }
        }
    }
}
