import QtQuick
import Orvane.Design
import Orvane.Widgets

// The completed reminders: a check on a square tinted with the success
// colour, "已完成", the count and a chevron.
Pressable {
    id: card
    objectName: "reminders-completed"
    property color tint: Tokens.palette.success
    property int count: 0

    label: "已完成"
    height: 64
    shape: "rect"
    radius: 20
    Accessible.name: "已完成 " + card.count

    ContinuousRect {
        anchors.fill: parent
        radius: 20
        color: Tokens.palette.card
        borderWidth: 1
        borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
    }
    ContinuousRect {
        id: mark
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 10
        color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.14)
        KitIcon {
            anchors.centerIn: parent
            size: 19
            name: "check"
            color: card.tint
        }
    }
    KitText {
        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "已完成"
        color: Tokens.palette.textPrimary
        font: Tokens.labelFont(15, 600)
    }
    KitText {
        objectName: "completed-count"
        anchors.right: chevron.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: "" + card.count
        color: Tokens.palette.textTertiary
        font: Tokens.numberFont(15, 600)
    }
    KitIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        size: 16
        name: "chevron-right"
        color: Tokens.palette.textTertiary
    }
}
