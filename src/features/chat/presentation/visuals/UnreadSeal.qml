import QtQuick
import Orvane.Design
import Orvane.Widgets

// A conversation's unread mark in a square of `size`: nothing (the square
// keeps its place) below 1, a grey dot with `dot`, else the red count badge
// (99+ above 99) that pops again at every new count.
Item {
    id: seal
    property int count: 0
    property bool dot: false
    property real size: 22

    readonly property string mode: count < 1 ? "none" : dot ? "dot" : "badge"

    objectName: "unread-seal"
    implicitWidth: mode === "badge" ? Math.max(size, badge.implicitWidth) : size
    implicitHeight: size
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: seal.mode === "none" ? "" : seal.mode === "dot" ? "有新消息" : badge.labelText + " 条未读"
    Accessible.ignored: seal.mode === "none"

    RoundRect {
        objectName: "unread-seal-dot"
        visible: seal.mode === "dot"
        anchors.centerIn: parent
        width: 9
        height: 9
        radius: 4.5
        color: Tokens.palette.textTertiary
    }
    PopIn {
        anchors.centerIn: parent
        visible: seal.mode === "badge"
        width: badge.implicitWidth
        height: badge.implicitHeight
        trigger: seal.count
        from: 0.6
        duration: 340
        OrvaneBadge {
            id: badge
            objectName: "unread-seal-badge"
            count: seal.count
            size: 18
            maxShown: 99
        }
    }
}
