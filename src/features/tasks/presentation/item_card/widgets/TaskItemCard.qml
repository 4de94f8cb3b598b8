// One item of a task, confirmed by dragging the ring at its right edge to the
// left (and the user's own confirmation revoked by dragging it back).
//
// The card draws its controller (one per item, kept by the task detail
// controller, which also hears the ring's confirm, cancel, revoke and blocked
// taps through it). `attachments` and `evidence` are Components (the
// ready-built attachment strip and evidence panel), shown in the tray under
// the card; revisionsRequested() says the edited pill was activated.
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

Item {
    id: card

    required property TaskItemCardController controller
    property Component attachments: null
    property Component evidence: null
    readonly property bool narrowWindow: card.Window.width > 0 && card.Window.width < 380
    readonly property bool hasAttachments: card.attachments ? true : false
    readonly property bool hasEvidence: card.evidence ? true : false
    // A confirmed item's ring rests at the left edge: the text starts right of
    // it. The right lane (the ring before confirming, the seal after) stays free.
    readonly property bool ringRestsLeft: card.controller.showRing && card.controller.sealed
    readonly property real leftLane: card.ringRestsLeft ? 14 + 48 + 12 : 18
    readonly property real rightLane: 66

    signal revisionsRequested()

    objectName: "item-" + card.controller.itemId
    implicitWidth: 360
    implicitHeight: layers.height + (tray.visible ? tray.height : 0)
    activeFocusOnTab: false

    // The ring's travel follows the card's width.
    Binding {
        target: card.controller
        property: "cardWidth"
        value: card.width
    }

    RoundRect {
        id: frame
        anchors.fill: parent
        radius: 22
        color: Tokens.palette.card
        border.width: card.controller.outline === TaskItemCardController.NoOutline ? 0 : 1.5
        border.color: card.controller.outline === TaskItemCardController.FailedOutline ? Qt.alpha(Tokens.palette.danger, 0.5)
                    : card.controller.outline === TaskItemCardController.SealedOutline ? Qt.alpha(Tokens.palette.success, 0.28 + 0.22 * card.controller.glow)
                    : "transparent"
        Behavior on border.color { ColorAnimation { duration: 160 } }
        clip: true

        Item {
            id: layers
            width: parent.width
            height: Math.ceil(Math.max(72, content.implicitHeight + 28))

            TaskWaveFill {
                anchors.fill: parent
                clipRadius: 22
                visible: card.controller.fill > 0
                progress: card.controller.fill
                palette: Tokens.palette
                reduceMotion: card.controller.reduceMotion
                wavePhase: card.controller.wave * 6.283185307179586
                sealProgress: card.controller.glow
            }

            Item {
                objectName: "confirm-handle-opacity-" + card.controller.itemId
                visible: card.controller.showRing
                x: card.controller.ringLeft
                y: (layers.height - 48) / 2
                width: 48
                height: 48
                opacity: card.controller.ringOpacity

                TaskRadiantRing {
                    anchors.fill: parent
                    progress: card.controller.fill
                    reverse: card.controller.canRevokeDrag
                    color: ringIcon.color
                    intensity: card.controller.locked ? 0 : 1
                    clock: card.controller.wave
                    active: card.controller.ringActive
                    busy: card.controller.busy
                    isDark: Tokens.palette.isDark
                }
                KitIcon {
                    id: ringIcon
                    anchors.centerIn: parent
                    size: 20
                    opacity: Math.max(0, Math.min(1, 1 - 1.15 * card.controller.fill))
                    name: card.controller.ringIcon === TaskItemCardController.DotsRing ? "more"
                        : card.controller.ringIcon === TaskItemCardController.LockRing ? "blocked"
                        : card.controller.ringIcon === TaskItemCardController.CheckRing ? "check" : "back"
                    color: card.controller.locked ? Tokens.palette.textTertiary
                         : card.controller.sealed ? Tokens.palette.success : Tokens.palette.accent
                }
            }

            Column {
                id: content
                objectName: "item-content-" + card.controller.itemId
                x: card.leftLane
                y: 16
                width: Math.max(0, layers.width - card.leftLane - card.rightLane)
                spacing: 0

                Row {
                    id: dependencyRow
                    visible: card.controller.dependencyNote.length > 0
                    width: parent.width
                    spacing: 4
                    bottomPadding: 6
                    KitIcon { name: "chevron-right"; size: 14; color: Tokens.palette.textTertiary }
                    Text {
                        width: Math.max(0, dependencyRow.width - 18)
                        text: card.controller.dependencyNote
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Tokens.palette.textTertiary
                        font.pixelSize: 12
                        Accessible.name: text
                    }
                }

                Flow {
                    width: parent.width
                    visible: card.controller.edited || card.controller.isFinal
                    spacing: 6
                    bottomPadding: 8

                    ItemPill {
                        visible: card.controller.isFinal
                        label: "最终确认"
                        tint: Tokens.palette.violet
                        strong: true
                    }
                    ItemPill {
                        objectName: "item-revisions-" + card.controller.itemId
                        visible: card.controller.edited
                        label: card.controller.editedLabel
                        tint: Tokens.palette.violet
                        accessibleLabel: "查看修订历史"
                        pressable: true
                        onActivated: card.revisionsRequested()
                    }
                }

                Text {
                    visible: card.controller.title.length > 0
                    width: parent.width
                    bottomPadding: 3
                    text: card.controller.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Tokens.palette.textPrimary
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    text: card.controller.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.5
                    color: Qt.alpha(Tokens.palette.textPrimary, card.controller.title.length > 0 ? 0.78 : 1)
                    font.pixelSize: card.controller.title.length > 0 ? 14 : 16
                    font.weight: card.controller.title.length > 0 ? Font.Normal : Font.Medium
                    Accessible.name: text
                }

                ItemFailureBar {
                    visible: card.controller.lastErrorMessage.length > 0
                    width: parent.width
                    topPadding: 8
                    message: card.controller.lastErrorMessage
                    codeLine: card.controller.lastErrorCodeLine
                }
                ItemFailureBar {
                    visible: card.controller.revokeErrorMessage.length > 0
                    width: parent.width
                    topPadding: 8
                    message: card.controller.revokeErrorMessage
                    codeLine: card.controller.revokeErrorCodeLine
                }

                Item { width: 1; height: 8 }

                ItemCardFooter {
                    width: parent.width
                    controller: card.controller
                    narrow: card.narrowWindow
                }
            }

            TaskSealBurst {
                anchors.fill: parent
                clipRadius: 22
                visible: progress > 0
                progress: card.controller.burstProgress
                originX: card.controller.ringLeft + 24
                palette: Tokens.palette
            }

            ConfirmDragHandle {
                id: handle
                objectName: "confirm-trigger-" + card.controller.itemId
                controller: card.controller
                visible: card.controller.showRing
                x: card.controller.ringLeft
                y: (layers.height - 48) / 2
                width: 48
                height: 48
                enabled: visible
                activeFocusOnTab: !card.controller.locked
                Accessible.role: Accessible.Button
                Accessible.name: card.controller.ringLabel
                Accessible.description: card.controller.fill > 0 ? "确认进度 " + card.controller.progressText : ""
                Accessible.focusable: true
                Accessible.onPressAction: handle.activate()

                RoundRect {
                    anchors.fill: parent
                    radius: 24
                    color: "transparent"
                    border.width: handle.activeFocus ? 2 : 0
                    border.color: Tokens.palette.accent
                }
            }
        }

        Column {
            id: tray
            objectName: "item-tray-" + card.controller.itemId
            anchors.top: layers.bottom
            width: parent.width
            visible: card.hasAttachments || card.hasEvidence

            Rectangle { width: parent.width; height: 1; color: Tokens.palette.divider }
            Column {
                x: 18
                width: parent.width - 36
                topPadding: 12
                bottomPadding: 14
                spacing: card.hasAttachments && card.hasEvidence ? 12 : 0
                ItemTraySlot { width: parent.width; source: card.attachments }
                ItemTraySlot { width: parent.width; source: card.evidence }
            }
        }
    }
}
