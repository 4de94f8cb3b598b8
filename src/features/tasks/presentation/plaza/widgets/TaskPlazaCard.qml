pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// One task of the plaza or the archive: title with its counter, the
// description, the gate bar, the assignees, the status and the tag.
PaperCard {
    id: card
    // The fields the controllers give for a row (plazaCardData).
    property var row: ({})
    signal tapped(string taskId)

    readonly property bool cancelled: card.row.cancelled === true
    function toneColor(tone: string): color {
        switch (tone) {
        case "success": return Tokens.palette.success
        case "accent": return Tokens.palette.accent
        case "warning": return Tokens.palette.warning
        case "danger": return Tokens.palette.danger
        default: return Tokens.palette.textTertiary
        }
    }
    readonly property color statusColor: card.toneColor(card.row.statusTone)

    objectName: "task-card-" + (card.row.taskId || "")
    cardRadius: 22
    padding: 0
    pressedScale: 0.972
    tapAction: function () { card.tapped(card.row.taskId) }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: (card.row.title || "") + "，" + (card.row.done || 0) + "/" + (card.row.total || 1)
    implicitHeight: body.implicitHeight + 29

    Column {
        id: body
        x: 18
        y: 15
        width: card.width - 36
        spacing: 0
        opacity: card.cancelled ? 0.56 : 1

        Row {
            width: parent.width
            spacing: 0
            KitIcon {
                visible: card.row.urgent === true
                name: "info"
                color: Tokens.palette.danger
                width: 16
                height: 16
                y: 3
            }
            Item { visible: card.row.urgent === true; width: 6; height: 1 }
            KitIcon {
                visible: card.row.locked === true
                name: "lock-reset"
                color: Tokens.palette.textTertiary
                width: 14
                height: 14
                y: 4
            }
            Item { visible: card.row.locked === true; width: 5; height: 1 }
            Text {
                id: title
                width: parent.width - counter.width - 12 - (card.row.urgent === true ? 22 : 0)
                       - (card.row.locked === true ? 19 : 0)
                text: card.row.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
            }
            Item { width: 12; height: 1 }
            Text {
                id: counter
                y: 2
                text: (card.row.done || 0) + "/" + (card.row.total || 1)
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: card.row.done === card.row.total ? Tokens.palette.success : Tokens.palette.textTertiary
            }
        }
        Item { width: 1; height: description.visible ? 4 : 0 }
        Text {
            id: description
            visible: (card.row.description || "") !== ""
            width: parent.width
            text: card.row.description || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            color: Tokens.palette.textSecondary
        }
        Item { width: 1; height: 12 }
        PlazaGateBar {
            width: parent.width
            segments: card.row.segments || []
            fillColor: card.cancelled ? Tokens.palette.accent : card.statusColor
        }
        Item { width: 1; height: 12 }
        Item {
            width: parent.width
            height: 22
        Row {
            width: parent.width - updated.implicitWidth - 8
            clip: true
            spacing: 8
            Item {
                width: people.visible ? people.width : unassigned.width
                height: 22
                AvatarStack {
                    id: people
                    visible: (card.row.assigneeNames || []).length > 0
                    names: card.row.assigneeNames || []
                    specs: card.row.assigneeSpecs || []
                    size: 22
                }
                Text {
                    id: unassigned
                    visible: !people.visible
                    anchors.verticalCenter: parent.verticalCenter
                    text: "未指派"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Tokens.palette.textTertiary
                }
            }
            Row {
                visible: card.row.showStatus === true
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    width: 6
                    height: 6
                    radius: 3
                    color: card.statusColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: card.row.statusLabel || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: card.statusColor
                }
            }
            Rectangle {
                id: tag
                readonly property bool friend: card.row.tagKind === "friend"
                visible: (card.row.tag || "") !== ""
                anchors.verticalCenter: parent.verticalCenter
                radius: 6
                width: Math.min(tagText.implicitWidth + 12, 140)
                height: tagText.implicitHeight + 4
                color: tag.friend ? Qt.alpha(Tokens.palette.violet, Tokens.isDark ? 0.22 : 0.11)
                                  : Qt.alpha(Tokens.palette.accent, Tokens.isDark ? 0.20 : 0.09)
                Text {
                    id: tagText
                    x: 6
                    y: 2
                    width: parent.width - 12
                    text: card.row.tag || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: tag.friend ? Tokens.palette.violet : Tokens.palette.accent
                }
            }
        }
        Text {
            id: updated
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: card.row.updated || ""
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Tokens.palette.textTertiary
        }
        }
    }
}
