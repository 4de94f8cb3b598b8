import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// One row of the center: the type's mark (with the actor's avatar), the
// title, the body and the category with the time.
Pressable {
    id: tile
    property notificationRow notification
    signal opened()
    signal detailRequested()

    height: content.implicitHeight + 24
    label: tile.notification.title
    objectName: "notification-row-" + tile.notification.notificationId
    Accessible.role: Accessible.ListItem
    Accessible.name: tile.notification.title
    onClicked: {
        tile.opened()
    }
    holdable: true
    onPressAndHold: {
        tile.detailRequested()
    }
    Keys.onMenuPressed: tile.detailRequested()

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: tile.detailRequested()
    }

    Item {
        id: mark
        x: 16
        y: 12
        width: 43
        height: 43
        NotificationToneCircle {
            tone: tile.notification.tone
            icon: tile.notification.icon
            size: 40
        }
        UserAvatar {
            visible: tile.notification.hasActor
            x: 23
            y: 23
            size: 20
            name: tile.notification.actorName
            spec: tile.notification.avatarPreset
        }
    }

    Column {
        id: content
        x: 70
        y: 12
        width: tile.width - 70 - 12
        spacing: 4
        Row {
            width: parent.width
            spacing: 6
            KitText {
                width: parent.width - (dot.visible ? 14 : 0) - 34
                text: tile.notification.title
                wrapMode: Text.Wrap
                maximumLineCount: 3
                font.pixelSize: 15
                font.weight: tile.notification.unread ? Font.DemiBold : Font.Normal
                color: Tokens.palette.textPrimary
            }
            RoundRect {
                id: dot
                objectName: "notification-unread-dot"
                visible: tile.notification.unread
                y: 6
                width: 8
                height: 8
                radius: 4
                color: Tokens.palette.accent
                Accessible.name: "未读"
            }
            TactileIconButton {
                objectName: "notification-detail-btn-" + tile.notification.notificationId
                size: 28
                icon: "info"
                label: "查看详情"
                onClicked: {
                    tile.detailRequested()
                }
            }
        }
        KitText {
            width: parent.width
            text: tile.notification.body
            wrapMode: Text.Wrap
            maximumLineCount: 2
            font.pixelSize: 14
            color: Tokens.palette.textSecondary
        }
        KitText {
            width: parent.width
            text: tile.notification.iconLabel + "  " + tile.notification.timeText
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
        }
    }
}
