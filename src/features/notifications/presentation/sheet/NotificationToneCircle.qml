import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Notifications

// A type's icon on a circle tinted with its colour.
RoundRect {
    id: root
    property int tone: NotificationsController.AccentSoftTone
    property string icon: "edit"
    property real size: 40
    property real iconSize: 19
    property real lightAlpha: 0.11
    property real darkAlpha: 0.20
    readonly property color toneColor: root.tone === NotificationsController.AccentTone ? Tokens.palette.accent
                                     : root.tone === NotificationsController.SuccessTone ? Tokens.palette.success
                                     : root.tone === NotificationsController.DangerTone ? Tokens.palette.danger
                                     : root.tone === NotificationsController.WarningTone ? Tokens.palette.warning
                                     : Tokens.palette.accentSoft

    width: root.size
    height: root.size
    radius: root.size / 2
    color: Qt.rgba(root.toneColor.r, root.toneColor.g, root.toneColor.b, Tokens.isDark ? root.darkAlpha : root.lightAlpha)
    Accessible.ignored: true

    KitIcon {
        anchors.centerIn: parent
        name: root.icon
        size: root.iconSize
        color: root.toneColor
    }
}
