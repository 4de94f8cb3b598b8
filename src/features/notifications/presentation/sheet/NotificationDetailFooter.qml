pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// The detail sheet's buttons: "我知道了" alone, or beside the action.
Row {
    id: root
    property notificationDetail detail
    signal closeRequested()
    signal actionRequested()
    leftPadding: 20
    rightPadding: 20
    height: 64
    spacing: 12
    QuietButton {
        objectName: "notification-detail-close"
        visible: root.detail.hasAction
        width: (root.width - 52) / 2
        text: "我知道了"
        Accessible.name: "我知道了"
        onClicked: {
            root.closeRequested()
        }
    }
    InkButton {
        objectName: root.detail.hasAction ? "notification-detail-action" : "notification-detail-close"
        width: root.detail.hasAction ? (root.width - 52) / 2 : root.width - 40
        text: root.detail.hasAction ? root.detail.actionLabel : "我知道了"
        fillColor: Tokens.palette.accent
        Accessible.name: text
        onClicked: {
            if (root.detail.hasAction)
                root.actionRequested()
            else
                root.closeRequested()
        }
    }
}
