pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The members matching the "@" being typed, bots first, with the whole-space
// row for owners and admins on top.
Item {
    id: root
    required property ChatComposerController controller
    // A tap on a row, with its user id.
    signal picked(string userId)

    objectName: "inline-mention-bar"
    implicitHeight: glass.height + 6
    height: visible ? implicitHeight : 0
    Accessible.role: Accessible.List
    Accessible.name: "提醒成员"

    OrvaneGlass {
        id: glass
        width: root.width
        height: Math.min(root.controller.mentionListHeight, list.contentHeight + 12)
        radius: 18

        ListView {
            id: list
            y: 6
            width: glass.width
            height: glass.height - 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.controller.mentionCandidates
            delegate: Pressable {
                id: row
                required property string userId
                required property string title
                required property string subtitle
                required property string avatarPreset
                required property bool isBot
                required property bool isAll
                objectName: row.isAll ? "inline-mention-all" : "inline-mention-" + row.userId
                width: list.width
                height: 46
                label: row.title
                onClicked: root.picked(row.userId)
                Item {
                    width: row.width
                    height: 46
                    Item {
                        id: picture
                        x: 12
                        width: 30
                        height: 30
                        anchors.verticalCenter: parent.verticalCenter
                        RoundRect {
                            visible: row.isAll
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            radius: 14
                            color: Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b,
                                           0.14)
                            KitText {
                                anchors.centerIn: parent
                                text: "📣"
                                font.pixelSize: 16
                            }
                        }
                        BotStatusAvatar {
                            visible: row.isBot
                            anchors.centerIn: parent
                            size: 30
                            name: row.title
                            spec: row.avatarPreset
                        }
                        UserAvatar {
                            visible: !row.isBot && !row.isAll
                            anchors.centerIn: parent
                            size: 28
                            name: row.title
                            spec: row.avatarPreset
                        }
                    }
                    KitText {
                        id: titleText
                        x: picture.x + picture.width + 10
                        width: Math.min(implicitWidth, row.width - x - trailing.width - 20)
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Tokens.palette.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Item {
                        id: trailing
                        x: titleText.x + titleText.width + (row.isAll ? 8 : 6)
                        width: row.isAll ? allNote.implicitWidth : (row.isBot ? pill.implicitWidth : 0)
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                        KitText {
                            id: allNote
                            visible: row.isAll
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.subtitle
                            font: Tokens.labelFont(12.5, 400)
                            color: Tokens.palette.textTertiary
                        }
                        V2Pill {
                            id: pill
                            visible: row.isBot
                            anchors.verticalCenter: parent.verticalCenter
                            label: "Bot"
                            tone: Tokens.palette.accent
                            filled: false
                        }
                    }
                }
            }
        }
    }
}
