import QtQuick
import Orvane.Widgets
import Orvane.Notifications

// The components notifications open: the detail sheet and the pages routing
// pushes. Kept in a file whose components are not bound to it, so that the
// navigator and the modals can create them (pages that bind their components
// use these). The other features' pages are compiled when first pushed.
QtObject {
    id: sheets
    readonly property NotificationPageComponent joinRequestsPage: NotificationPageComponent {
        page: NotificationPageComponent.JoinRequests
    }
    readonly property NotificationPageComponent managePage: NotificationPageComponent {
        page: NotificationPageComponent.Manage
    }
    readonly property NotificationPageComponent computeUsagePage: NotificationPageComponent {
        page: NotificationPageComponent.ComputeUsage
    }
    readonly property NotificationPageComponent remindersHubPage: NotificationPageComponent {
        page: NotificationPageComponent.RemindersHub
    }
    readonly property Component detailSheet: Component {
        NotificationDetailSheet {
            onActed: (detail) => sheets.detailActed(detail)
        }
    }
    // The detail sheet's action button (the sheet has closed).
    signal detailActed(notificationDetail detail)

    // Shows the detail sheet over `context`; detailRequest answers when it closes.
    function showDetail(context: Item, detail: notificationDetail, host: BannerHostController): bool {
        detailValue.value = detail
        detailHost.value = host
        return sheets.detailRequest.open(context)
    }
    readonly property OrvaneBottomSheet detailRequest: OrvaneBottomSheet {
        content: sheets.detailSheet
        ModalProperty { id: detailValue; name: "detail" }
        ModalProperty { id: detailHost; name: "host" }
    }
}
