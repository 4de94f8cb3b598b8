pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// The detail sheet's content: the mark and title, the space and actor chips,
// and the whole body as selectable text.
Column {
    id: root
    property notificationDetail detail
    spacing: 14
    topPadding: 4
    bottomPadding: 8

    Row {
        x: 20
        width: parent.width - 40
        spacing: 12
        NotificationToneCircle {
            tone: root.detail.tone
            icon: root.detail.icon
            size: 38
            lightAlpha: 0.12
            darkAlpha: 0.22
        }
        KitText {
            width: parent.width - 50
            anchors.verticalCenter: parent.verticalCenter
            text: root.detail.title
            wrapMode: Text.Wrap
            maximumLineCount: 6
            font.pixelSize: 17
            font.bold: true
            color: Tokens.palette.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: root.detail.title
        }
    }

    Row {
        x: 20
        spacing: 8
        visible: root.detail.spaceName.length > 0 || root.detail.hasActor
        V2Pill {
            visible: root.detail.spaceName.length > 0
            label: root.detail.spaceName
        }
        Row {
            visible: root.detail.hasActor
            spacing: 6
            UserAvatar {
                size: 16
                name: root.detail.actorName
                spec: root.detail.avatarPreset
                anchors.verticalCenter: parent.verticalCenter
            }
            KitText {
                text: root.detail.actorName
                font.pixelSize: 13
                color: Tokens.palette.textSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    RoundRect {
        x: 20
        width: parent.width - 40
        height: bodyText.implicitHeight + 28
        radius: 14
        color: Tokens.palette.fill
        TextEdit {
            id: bodyText
            objectName: "notification-detail-body"
            x: 14
            y: 14
            width: parent.width - 28
            text: root.detail.body
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            activeFocusOnPress: true
            activeFocusOnTab: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: 15
            color: Tokens.palette.textPrimary
            selectionColor: Tokens.palette.accentSoft
            Accessible.role: Accessible.StaticText
            Accessible.name: root.detail.body
        }
    }
}
