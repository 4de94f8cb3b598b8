import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// One task of the plaza or the archive: title with its counter, the
// description, the gate bar, the assignees, the status and the tag.
PaperCard {
    id: card
    property plazaCard row
    signal tapped(string taskId)

    readonly property bool cancelled: card.row.cancelled
    readonly property bool hasPeople: card.row.assigneeNames.length > 0
    function toneColor(tone: int): color {
        if (tone === TaskPlazaController.SuccessTone)
            return Tokens.palette.success
        if (tone === TaskPlazaController.AccentTone)
            return Tokens.palette.accent
        if (tone === TaskPlazaController.WarningTone)
            return Tokens.palette.warning
        if (tone === TaskPlazaController.DangerTone)
            return Tokens.palette.danger
        return Tokens.palette.textTertiary
    }
    readonly property color statusColor: card.toneColor(card.row.statusTone)
    readonly property string counterText: card.row.done + "/" + card.row.total

    objectName: "task-card-" + card.row.taskId
    cardRadius: 22
    padding: 0
    pressedScale: 0.972
    tappable: true
    onClicked: card.tapped(card.row.taskId)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: card.row.title + "，" + card.counterText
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
                objectName: "task-card-bolt"
                visible: card.row.urgent
                name: "bolt"
                color: Tokens.palette.danger
                width: 16
                height: 16
                y: 3
            }
            Item { visible: card.row.urgent; width: 6; height: 1 }
            KitIcon {
                objectName: "task-card-lock"
                visible: card.row.locked
                name: "lock-reset"
                color: Tokens.palette.textTertiary
                width: 14
                height: 14
                y: 4
            }
            Item { visible: card.row.locked; width: 5; height: 1 }
            Text {
                id: title
                width: parent.width - counter.width - 12 - (card.row.urgent ? 22 : 0) - (card.row.locked ? 19 : 0)
                text: card.row.title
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
                objectName: "task-card-counter"
                y: 2
                text: card.counterText
                textFormat: Text.PlainText
                font: Tokens.numberFont(13, 600)
                color: card.row.done === card.row.total ? Tokens.palette.success : Tokens.palette.textTertiary
            }
        }
        Item { width: 1; height: description.visible ? 4 : 0 }
        Text {
            id: description
            objectName: "task-card-description"
            visible: card.row.description !== ""
            width: parent.width
            text: card.row.description
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Tokens.labelFont(13.5, 400)
            color: Tokens.palette.textSecondary
        }
        Item { width: 1; height: 12 }
        PlazaGateBar {
            width: parent.width
            preconditionsWeight: card.row.preconditionsWeight
            preconditionsFill: card.row.preconditionsFill
            actionsWeight: card.row.actionsWeight
            actionsFill: card.row.actionsFill
            finalFill: card.row.finalFill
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
                    width: card.hasPeople ? people.width : unassigned.width
                    height: 22
                    AvatarStack {
                        id: people
                        visible: card.hasPeople
                        names: card.row.assigneeNames
                        specs: card.row.assigneeSpecs
                        size: 22
                    }
                    Text {
                        id: unassigned
                        visible: !card.hasPeople
                        anchors.verticalCenter: parent.verticalCenter
                        text: "未指派"
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Tokens.palette.textTertiary
                    }
                }
                Row {
                    visible: card.row.showStatus
                    spacing: 4
                    anchors.verticalCenter: parent.verticalCenter
                    RoundRect {
                        width: 6
                        height: 6
                        radius: 3
                        color: card.statusColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: card.row.statusLabel
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: card.statusColor
                    }
                }
                RoundRect {
                    id: tag
                    objectName: "task-card-tag"
                    visible: card.row.tag !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 6
                    width: Math.min(tagText.implicitWidth + 12, 140)
                    height: tagText.implicitHeight + 4
                    color: card.row.friendTag ? Qt.alpha(Tokens.palette.violet, Tokens.isDark ? 0.22 : 0.11)
                                              : Qt.alpha(Tokens.palette.accent, Tokens.isDark ? 0.20 : 0.09)
                    Text {
                        id: tagText
                        x: 6
                        y: 2
                        width: parent.width - 12
                        text: card.row.tag
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: card.row.friendTag ? Tokens.palette.violet : Tokens.palette.accent
                    }
                }
            }
            Text {
                id: updated
                objectName: "task-card-updated"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.row.updated
                textFormat: Text.PlainText
                font: Tokens.numberFont(11.5, 500)
                color: Tokens.palette.textTertiary
            }
        }
    }
}
