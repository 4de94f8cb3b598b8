import QtQuick
import Orvane.Widgets
import Orvane.App

// The layers around every page, from the outside in: the backdrop that
// paints the palette background once for the whole app, the in-app banner
// host, then the root navigator whose first page is the gate. A session's
// own layers (the notification banners, the bot interactions) come with the
// session, compiled when it first starts.
FocusScope {
    id: layers
    objectName: "app-layers"
    readonly property OrvaneNavigator navigator: rootNavigator
    readonly property bool signedIn: gate.controller ? gate.controller.page === RootGateController.Page.shell : false

    RootGateHandle {
        id: gate
    }
    BannerTaskPageComponent {
        id: taskDetailPage
    }
    SessionBannersComponent {
        id: sessionBanners
    }
    BotInteractionLayerComponent {
        id: botInteractions
    }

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
            Loader {
                id: banners
                objectName: "session-banners"
                y: bannerHost.bannerTop
                width: parent.width
                active: layers.signedIn
                sourceComponent: layers.signedIn ? sessionBanners.component : null
                onLoaded: (banners.item as AppSessionLayer).navigator = rootNavigator
            }
        }
        Loader {
            objectName: "session-bot-interactions"
            anchors.fill: parent
            active: layers.signedIn
            sourceComponent: layers.signedIn ? botInteractions.component : null
        }
    }

    // Over everything, pages and modals alike.
    FrameRateOverlay {
        anchors.fill: parent
    }
}
