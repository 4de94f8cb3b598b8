pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Transfer

// One person or device a file can go to: a round badge with the first
// character of its name (green when found on the local network), the name,
// under it the advertised device of a known user or 未验证 for a client that
// only names itself, and its tag (同账号, 局域网 or 在线).
Pressable {
    id: tile
    required property transferPeerRow peer
    readonly property color badgeColor: tile.peer.isLan ? Tokens.palette.success : Tokens.palette.accent

    objectName: "transfer-peer-" + tile.peer.key
    width: 96
    height: 132
    radius: 16
    label: tile.peer.displayName + (tile.peer.verified ? "" : "，未验证") + "，" + tile.peer.badge
    opacity: tile.enabled ? 1 : 0.5

    RoundRect {
        anchors.fill: parent
        radius: 16
        color: Tokens.palette.fill
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 12
        spacing: 6
        RoundRect {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            radius: 22
            color: tile.badgeColor
            KitText {
                anchors.centerIn: parent
                text: tile.peer.initial
                textFormat: Text.PlainText
                color: "white"
                font: Tokens.labelFont(18, 700)
            }
        }
        KitText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.peer.displayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(13, 600)
        }
        Item {
            width: parent.width
            height: 18
            KitText {
                objectName: "transfer-peer-device"
                anchors.centerIn: parent
                width: parent.width
                visible: tile.peer.verified && tile.peer.device.length > 0
                horizontalAlignment: Text.AlignHCenter
                text: tile.peer.device
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(11, 500)
            }
            StatusTag {
                objectName: "transfer-peer-unverified"
                anchors.centerIn: parent
                visible: !tile.peer.verified
                text: "未验证"
                tone: Tokens.palette.warning
                filled: true
            }
        }
        StatusTag {
            anchors.horizontalCenter: parent.horizontalCenter
            text: tile.peer.badge
            tone: tile.badgeColor
            filled: false
        }
    }
}
