// One notification in full, as a modal bottom sheet:
//   NotificationSheets.showDetail(context, detail, function () { ... }, host)
// "我知道了" closes it; the action button closes it first and then runs `act`
// (open the announcement's link, or go to what the notification points at).
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

VurireSheet {
    id: sheet
    property notificationDetail detail
    property var act: null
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
    function runAction() {
        const action = sheet.act
        if (sheet.route)
            sheet.route.maybePop()
        if (typeof action === "function")
            action()
    }

    body: Component {
        NotificationDetailBody {
            width: sheet.width // qmllint disable unqualified
            detail: sheet.detail // qmllint disable unqualified
        }
    }
    footer: Component {
        NotificationDetailFooter {
            width: sheet.width // qmllint disable unqualified
            detail: sheet.detail // qmllint disable unqualified
            onCloseRequested: sheet.close() // qmllint disable unqualified
            onActionRequested: sheet.runAction() // qmllint disable unqualified
        }
    }
}
