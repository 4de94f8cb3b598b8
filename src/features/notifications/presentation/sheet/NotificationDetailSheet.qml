pragma ComponentBehavior: Bound

// One notification in full, as a modal bottom sheet:
//   OrvaneModals.showOrvaneBottomSheet(context, detailSheet, { detail: d, act: function () { ... } })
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

    function runAction() {
        const action = sheet.act
        if (sheet.route)
            sheet.route.maybePop()
        if (typeof action === "function")
            action()
    }

    body: Component {
        Column {
            width: sheet.width
            spacing: 14
            topPadding: 4
            bottomPadding: 8

            Row {
                x: 20
                width: parent.width - 40
                spacing: 12
                NotificationToneCircle {
                    tone: sheet.detail.tone
                    icon: sheet.detail.icon
                    size: 38
                    lightAlpha: 0.12
                    darkAlpha: 0.22
                }
                KitText {
                    width: parent.width - 50
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.detail.title
                    wrapMode: Text.Wrap
                    maximumLineCount: 6
                    font.pixelSize: 17
                    font.bold: true
                    color: Tokens.palette.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: sheet.detail.title
                }
            }

            Row {
                x: 20
                spacing: 8
                visible: sheet.detail.spaceName.length > 0 || sheet.detail.hasActor
                V2Pill {
                    visible: sheet.detail.spaceName.length > 0
                    label: sheet.detail.spaceName
                }
                Row {
                    visible: sheet.detail.hasActor
                    spacing: 6
                    UserAvatar {
                        size: 16
                        name: sheet.detail.actorName
                        spec: sheet.detail.avatarPreset
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    KitText {
                        text: sheet.detail.actorName
                        font.pixelSize: 13
                        color: Tokens.palette.textSecondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            Rectangle {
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
                    text: sheet.detail.body
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    activeFocusOnPress: true
                    activeFocusOnTab: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 14.5
                    color: Tokens.palette.textPrimary
                    selectionColor: Tokens.palette.accentSoft
                    Accessible.role: Accessible.StaticText
                    Accessible.name: sheet.detail.body
                }
            }
        }
    }

    footer: Component {
        Row {
            x: 20
            width: sheet.width - 40
            height: 64
            spacing: 12
            QuietButton {
                objectName: "notification-detail-close"
                visible: sheet.detail.hasAction
                width: (parent.width - 12) / 2
                text: "我知道了"
                Accessible.name: "我知道了"
                pressAction: function () {
                    if (sheet.route)
                        sheet.route.maybePop()
                }
            }
            InkButton {
                objectName: sheet.detail.hasAction ? "notification-detail-action" : "notification-detail-close"
                width: sheet.detail.hasAction ? (parent.width - 12) / 2 : parent.width
                text: sheet.detail.hasAction ? sheet.detail.actionLabel : "我知道了"
                fillColor: Tokens.palette.accent
                Accessible.name: text
                pressAction: function () {
                    if (sheet.detail.hasAction)
                        sheet.runAction()
                    else if (sheet.route)
                        sheet.route.maybePop()
                }
            }
        }
    }
}
