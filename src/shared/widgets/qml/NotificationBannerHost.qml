import QtQuick
import Orvane.Widgets

// The in-app banner host that wraps every page: while it lives, toasts are
// drawn inline at the top of its banner column, followed by the offline
// banner while the client is offline. The notification, chat and reminder
// banners are content of their subsystem's placed at `bannerTop`, right below
// this column.
Item {
    id: host
    property real topInset: 0
    default property alias content: page.data
    // Where the column ends: the top of the notification banners.
    readonly property real bannerTop: banners.y + banners.height
    // The open-task action: a task banner was tapped.
    signal taskBannerTapped(string taskId)

    Component.onCompleted: OrvaneToast.attachAsHost()
    Component.onDestruction: OrvaneToast.detachAsHost()

    Item {
        id: page
        anchors.fill: parent
    }

    Column {
        id: banners
        y: host.topInset + 8
        width: host.width
        spacing: 0
        Loader {
            active: OrvaneToast.activeVisible
            x: 16
            width: host.width - 32
            sourceComponent: OrvaneToastCard {
                sequence: OrvaneToast.activeSequence
                message: OrvaneToast.activeMessage
                detail: OrvaneToast.activeDetail
                onDismissed: OrvaneToast.close()
            }
        }
        Item { width: 1; height: OrvaneToast.activeVisible ? 4 : 0 }
        // A fresh banner for every offline period.
        Loader {
            active: OfflineFlag.offline
            width: host.width
            sourceComponent: OfflineReadOnlyBanner {}
        }
    }
}
