import QtQuick
import Orvane.Design
import Orvane.Widgets

// The red count badge: nothing below 1, "9+" above the maximum.
RoundRect {
    id: root
    property int count: 0
    property real size: 16
    property int maxShown: 99
    readonly property string labelText: KitRules.badgeLabel(count, maxShown)

    visible: labelText !== ""
    height: visible ? size : 0
    width: visible ? Math.max(size, label.implicitWidth + 2 * KitRules.badgePadding(labelText)) : 0
    radius: height / 2
    color: Tokens.palette.danger
    Accessible.role: Accessible.StaticText
    Accessible.name: labelText

    RoundRect {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1.5
        border.color: "white"
    }
    KitText {
        id: label
        objectName: "orvane-badge-label"
        anchors.centerIn: parent
        text: root.labelText
        color: "white"
        lineHeight: 1.0
        font: Tokens.numberFont(KitRules.badgeFontSize(root.size), 700)
    }
}
