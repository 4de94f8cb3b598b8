import QtQuick
import Orvane.Design
import Orvane.Widgets

// A type's icon on a circle tinted with its colour.
Rectangle {
    id: root
    property string tone: "accentSoft"
    property string icon: "edit"
    property real size: 40
    property real iconSize: 19
    property real lightAlpha: 0.11
    property real darkAlpha: 0.20
    readonly property color toneColor: root.tone === "accent" ? Tokens.palette.accent
                                     : root.tone === "success" ? Tokens.palette.success
                                     : root.tone === "danger" ? Tokens.palette.danger
                                     : root.tone === "warning" ? Tokens.palette.warning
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
