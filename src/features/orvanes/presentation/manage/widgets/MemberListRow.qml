import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Presence
import Orvane.Orvanes

// One member of a space: avatar, name (and "（我）"), joining time, role pill.
Pressable {
    id: row
    required property string userId
    required property string displayName
    required property string avatarPreset
    required property bool isMe
    required property string joinedText
    required property int roleKey
    required property string roleLabel
    required property bool firstInGroup
    required property bool lastInGroup

    signal tapped(string userId)

    label: row.displayName + (row.isMe ? "（我）" : "") + "，" + row.joinedText
           + (row.roleLabel !== "" ? "，" + row.roleLabel : "")
    pressedScale: 0.99
    onClicked: row.tapped(row.userId)
    implicitHeight: 64
    height: implicitHeight

    RoundRect {
        anchors.fill: parent
        color: Tokens.palette.card
        border.color: Tokens.palette.divider
        border.width: 1
        radius: row.firstInGroup || row.lastInGroup ? 18 : 0
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 12
        spacing: 12

        UserAvatar {
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            name: row.displayName
            spec: row.avatarPreset
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 36 - 12 - pill.width - more.width - 24
            spacing: 2
            Row {
                width: parent.width
                spacing: 0
                KitText {
                    width: Math.min(implicitWidth, parent.width - me.implicitWidth - presence.implicitWidth - 6)
                    text: row.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    color: Tokens.palette.textPrimary
                }
                KitText {
                    id: me
                    visible: row.isMe
                    text: "（我）"
                    font.pixelSize: 15
                    color: Tokens.palette.accent
                }
                Item {
                    width: presence.implicitWidth > 0 ? 6 : 0
                    height: 1
                }
                PresenceLabel {
                    id: presence
                    anchors.verticalCenter: parent.verticalCenter
                    userId: row.roleKey === OrvaneMembersController.BotRole ? "" : row.userId
                    textSize: 11.5
                    dotSize: 6
                }
            }
            KitText {
                text: row.joinedText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Tokens.palette.textTertiary
            }
        }
        V2Pill {
            id: pill
            anchors.verticalCenter: parent.verticalCenter
            visible: row.roleLabel !== ""
            width: visible ? implicitWidth : 0
            label: row.roleLabel
            tone: row.roleKey === OrvaneMembersController.OwnerRole ? Tokens.palette.warning
                  : row.roleKey === OrvaneMembersController.BotRole ? Tokens.palette.success : Tokens.palette.accent
        }
        KitText {
            id: more
            anchors.verticalCenter: parent.verticalCenter
            text: "⋯"
            color: Tokens.palette.textTertiary
        }
    }
}
