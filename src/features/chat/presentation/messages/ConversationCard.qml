import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Presence

// One conversation row: a hall card in the space's tincture or a direct chat
// tile in the accent, with the preview line (the draft first), the time, the
// pin and mute marks, "@我", the unread seal and the flash of a new message.
Pressable {
    id: card
    required property conversationRow row
    // Only the selected segment animates.
    property bool animate: true
    // The conversation open in the wide detail pane.
    property bool selected: false
    signal opened()
    signal actionsRequested()

    readonly property bool hall: card.row.hall
    readonly property color tincture: card.hall ? Heraldry.guildTincture(card.row.orvaneId !== "" ? card.row.orvaneId
                                                                                               : card.row.conversationId)
                                                : Tokens.palette.accent
    readonly property real cornerRadius: card.hall ? 22 : 20
    readonly property bool fresh: card.row.fresh

    objectName: "conversation-" + card.row.conversationId
    label: card.row.title
    pressedScale: card.hall ? 0.985 : 0.98
    radius: card.cornerRadius
    onClicked: card.opened()
    holdable: true
    onPressAndHold: card.actionsRequested()
    implicitHeight: content.implicitHeight + (card.hall ? 26 : 24)
    height: implicitHeight
    Accessible.name: card.row.title + (card.row.unreadCount > 0 ? "，" + card.row.unreadCount + " 条未读" : "")
    Keys.onMenuPressed: card.actionsRequested()

    RoundRect {
        id: surface
        anchors.fill: parent
        radius: card.cornerRadius
        color: card.row.pinned ? Qt.tint(Tokens.palette.card, Qt.rgba(card.tincture.r, card.tincture.g, card.tincture.b, Tokens.isDark ? 0.1 : 0.045))
                               : Tokens.palette.card
        border.width: card.hall || card.fresh || card.row.pinned ? 1 : 0
        border.color: card.hall ? (card.row.pinned ? Qt.rgba(card.tincture.r, card.tincture.g, card.tincture.b, 0.32) : Tokens.palette.divider)
                                : card.fresh ? Qt.rgba(card.tincture.r, card.tincture.g, card.tincture.b, 0.35) : Qt.rgba(card.tincture.r, card.tincture.g, card.tincture.b, 0.28)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.actionsRequested()
    }

    Row {
        id: content
        x: card.hall ? 14 : 12
        y: card.hall ? 13 : 12
        width: card.width - x - 14
        spacing: 12
        Item {
            width: avatar.width
            height: avatar.height
            ConversationAvatar {
                id: avatar
                hall: card.hall
                name: card.row.avatarName
                spec: card.row.avatar
                size: card.hall ? 42 : 44
            }
            PresenceDot {
                x: -1
                y: -1
                z: 2
                userId: card.hall ? "" : card.row.peerId
                dotSize: 13
            }
            RoundRect {
                visible: !card.hall
                anchors.centerIn: avatar
                width: avatar.width + 6
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: card.fresh ? Tokens.palette.accent : "transparent"
                Behavior on border.color {
                    enabled: AmbientMotion.enabled && card.animate
                    ColorAnimation { duration: 300 }
                }
            }
            RoundRect {
                visible: card.hall
                objectName: "hall-badge-" + card.row.conversationId
                x: avatar.width - width + 4
                y: avatar.height - height + 3
                width: hallTag.implicitWidth + 8
                height: hallTag.implicitHeight + 2
                radius: 6
                color: card.tincture
                border.width: 1.5
                border.color: Tokens.palette.card
                Text {
                    id: hallTag
                    anchors.centerIn: parent
                    text: "大厅"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 10
                    font.bold: true
                }
            }
        }
        Column {
            width: content.width - avatar.width - trailing.width - 24
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            Row {
                width: parent.width
                spacing: 4
                Text {
                    width: Math.min(implicitWidth, parent.width - marks.width - (card.hall ? 0 : timeText.width + 8))
                    text: card.row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: card.hall ? 16 : 15.5
                    font.weight: card.hall || card.fresh ? Font.Bold : Font.DemiBold
                    color: Tokens.palette.textPrimary
                }
                Row {
                    id: marks
                    spacing: 3
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        visible: card.row.pinned
                        objectName: "conversation-pinned-" + card.row.conversationId
                        text: "📌"
                        font.pixelSize: 13
                        color: card.tincture
                        Accessible.name: "已置顶"
                    }
                    Text {
                        visible: card.row.muted && card.hall
                        text: "🔕"
                        font.pixelSize: 14
                        color: Tokens.palette.textTertiary
                        Accessible.name: "免打扰"
                    }
                }
                Text {
                    id: timeText
                    visible: !card.hall
                    text: card.row.timeLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: card.fresh ? Tokens.palette.accent : Tokens.palette.textTertiary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Row {
                width: parent.width
                spacing: 4
                Text {
                    objectName: "conversation-preview-" + card.row.conversationId
                    width: parent.width - (brokenLink.visible ? brokenLink.width + 4 : 0)
                           - (muteMark.visible ? muteMark.width + 4 : 0) - (directSeal.visible ? directSeal.width + 8 : 0)
                    text: card.row.line
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 14
                    font.weight: card.row.draft ? Font.DemiBold : Font.Normal
                    color: card.row.draft ? Tokens.palette.danger
                                          : card.hall || card.fresh ? Tokens.palette.textSecondary
                                                                    : Tokens.palette.textTertiary
                }
                Text {
                    id: brokenLink
                    visible: !card.hall && card.row.peerGone
                    text: "⛓"
                    font.pixelSize: 14
                    color: Tokens.palette.textTertiary
                    Accessible.name: "已不是好友"
                }
                Text {
                    id: muteMark
                    visible: !card.hall && card.row.muted
                    text: "🔕"
                    font.pixelSize: 14
                    color: Tokens.palette.textTertiary
                    Accessible.name: "免打扰"
                }
                UnreadSeal {
                    id: directSeal
                    visible: !card.hall && card.row.unreadCount > 0
                    count: card.row.unreadCount
                    dot: card.row.muted
                    size: 22
                }
            }
        }
        Column {
            id: trailing
            visible: card.hall
            width: card.hall ? Math.max(hallTime.implicitWidth, hallMarks.implicitWidth) : 0
            spacing: 6
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: hallTime
                anchors.right: parent.right
                text: card.row.timeLabel
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Tokens.palette.textTertiary
            }
            Row {
                id: hallMarks
                anchors.right: parent.right
                spacing: 6
                RoundRect {
                    visible: card.row.mention
                    objectName: "conversation-mention-" + card.row.conversationId
                    width: mentionText.implicitWidth + 10
                    height: 18
                    radius: 9
                    color: Tokens.palette.danger
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: mentionText
                        anchors.centerIn: parent
                        text: "@我"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 11
                        font.bold: true
                    }
                }
                Text {
                    visible: card.row.unreadCount < 1
                    text: "›"
                    font.pixelSize: 18
                    color: Tokens.palette.textTertiary
                }
                UnreadSeal {
                    visible: card.row.unreadCount >= 1
                    count: card.row.unreadCount
                    dot: card.row.muted
                    size: 22
                }
            }
        }
    }

    // The selection frame of the conversation open in the detail pane.
    SelectedFrame {
        objectName: "conversation-selected-" + card.row.conversationId
        anchors.fill: parent
        visible: card.selected
        radius: card.cornerRadius
    }

    // The flash of a new message: the row's shape in its colour, fading out.
    RoundRect {
        id: pulse
        objectName: "conversation-pulse-" + card.row.conversationId
        anchors.fill: parent
        radius: card.cornerRadius
        color: card.tincture
        opacity: 0
        enabled: false
    }
    readonly property int pulseCount: card.row.pulse
    onPulseCountChanged: if (AmbientMotion.enabled && card.animate) flash.restart()
    NumberAnimation {
        id: flash
        target: pulse
        property: "opacity"
        from: 0.16
        to: 0
        duration: 900
        easing.type: Easing.OutCubic
    }
}
