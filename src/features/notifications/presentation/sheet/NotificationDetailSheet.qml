pragma ComponentBehavior: Bound
// One notification in full, as a modal bottom sheet:
//   NotificationSheets.showDetail(context, detail, host)
// "我知道了" closes it; the action button closes it first and then says
// acted(detail), on which the opener opens the announcement's link or goes
// to what the notification points at.
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

VurireSheet {
    id: sheet
    property notificationDetail detail
    // The banner host closes the sheets it opened when the user changes.
    property BannerHostController host: null

    objectName: "notification-detail-sheet"
    title: sheet.detail.iconLabel
    subtitle: sheet.detail.timeText
    maxHeightFactor: 0.82

    Connections {
        target: sheet.host
        function onCloseSheets() {
            if (sheet.route)
                sheet.route.maybePop()
        }
    }

    function close() {
        if (sheet.route)
            sheet.route.maybePop()
    }
    signal acted(notificationDetail detail)
    function runAction() {
        if (sheet.route)
            sheet.route.maybePop()
        sheet.acted(sheet.detail)
    }

    body: Component {
        NotificationDetailBody {
            width: sheet.width
            detail: sheet.detail
        }
    }
    footer: Component {
        NotificationDetailFooter {
            width: sheet.width
            detail: sheet.detail
            onCloseRequested: sheet.close()
            onActionRequested: sheet.runAction()
        }
    }
}
