// One item of a task, confirmed by dragging the ring at its right edge to the
// left (and the user's own confirmation revoked by dragging it back).
//
// How the owner talks to the card:
// - Values are plain properties: `item` (a TaskItemView as a map of its
//   fields: id, kind, currentVersion, content {title, text}, edited,
//   confirmed, activeConfirmations [{userId, displayName, avatarPreset,
//   confirmedAt}], myConfirmationId, canConfirm, canRevokeOwn), `phase` (the
//   name of the item's ConfirmPhase), `lastError` (null or {code, message}),
//   `blockedReason` (empty when not blocked), `myUserId`, `myDisplayName`,
//   `isFinal`, `dependencyNote` (empty for none), `isNext`.
// - Callbacks are function properties, called with no arguments: onPressStart,
//   onPressCancel, onSubmit, onOpenTimeline, onOpenRevisions (optional),
//   onBlockedTap, and onRevoke, which returns a Promise (or any thenable) that
//   resolves when the revoke succeeded and rejects with {code, message} when
//   it failed; a value that is no thenable counts as an immediate success.
// - `attachments` and `evidence` are Components (the ready-built attachment
//   strip and evidence panel), shown in the tray under the card.
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

Item {
    id: card

    property var item
    property string phase: "idle"
    property var lastError: null
    property string blockedReason: ""
    property string myUserId: ""
    property string myDisplayName: "我"
    property var onPressStart: null
    property var onPressCancel: null
    property var onSubmit: null
    property var onOpenTimeline: null
    property var onOpenRevisions: null
    property var onRevoke: null
    property var onBlockedTap: null
    property bool isFinal: false
    property Component attachments: null
    property Component evidence: null
    property string dependencyNote: ""
    property bool isNext: false

    readonly property TaskItemCardController controller: cardState
    readonly property bool narrowWindow: card.Window.width > 0 && card.Window.width < 380

    objectName: "item-" + cardState.itemId
    implicitWidth: 360
    implicitHeight: layers.height + (tray.visible ? tray.height : 0)
    activeFocusOnTab: false

    function call(fn) {
        if (typeof fn === "function")
            fn();
    }

    TaskItemCardController {
        id: cardState
        item: card.item
        phase: card.phase
        lastError: card.lastError
        blockedReason: card.blockedReason
        myUserId: card.myUserId
        myDisplayName: card.myDisplayName
        isNext: card.isNext
        cardWidth: card.width
        onPressStartRequested: card.call(card.onPressStart)
        onPressCancelRequested: card.call(card.onPressCancel)
        onSubmitRequested: card.call(card.onSubmit)
        onBlockedTapRequested: card.call(card.onBlockedTap)
        onRevokeRequested: generation => {
            let result;
            try {
                result = typeof card.onRevoke === "function" ? card.onRevoke() : undefined;
            } catch (e) {
                cardState.settleRevoke(generation, e);
                return;
            }
            if (result && typeof result.then === "function")
                result.then(() => cardState.settleRevoke(generation, null), e => cardState.settleRevoke(generation, e === undefined ? ({}) : e));
            else
                cardState.settleRevoke(generation, null);
        }
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 22
        color: Tokens.palette.card
        border.width: cardState.outline === "none" ? 0 : 1.5
        border.color: cardState.outline === "failed" ? Qt.alpha(Tokens.palette.danger, 0.5)
                    : cardState.outline === "sealed" ? Qt.alpha(Tokens.palette.success, 0.28 + 0.22 * cardState.glow)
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
                visible: cardState.fill > 0
                progress: cardState.fill
                palette: Tokens.palette
                reduceMotion: cardState.reduceMotion
                wavePhase: cardState.wave * 2 * Math.PI
                sealProgress: cardState.glow
            }

            Item {
                objectName: "confirm-handle-opacity-" + cardState.itemId
                visible: cardState.showRing
                x: cardState.ringLeft
                y: (layers.height - 48) / 2
                width: 48
                height: 48
                opacity: cardState.ringOpacity

                TaskRadiantRing {
                    anchors.fill: parent
                    progress: cardState.fill
                    reverse: cardState.canRevokeDrag
                    color: ringIcon.color
                    intensity: cardState.locked ? 0 : 1
                    clock: cardState.wave
                    active: cardState.ringActive
                    busy: cardState.busy
                    isDark: Tokens.palette.isDark
                }
                KitIcon {
                    id: ringIcon
                    anchors.centerIn: parent
                    size: 20
                    opacity: Math.max(0, Math.min(1, 1 - 1.15 * cardState.fill))
                    name: cardState.ringIcon === "dots" ? "more"
                        : cardState.ringIcon === "lock" ? "blocked"
                        : cardState.ringIcon === "check" ? "check" : "back"
                    color: cardState.locked ? Tokens.palette.textTertiary
                         : cardState.sealed ? Tokens.palette.success : Tokens.palette.accent
                }
            }

            Column {
                id: content
                x: 18
                y: 16
                width: layers.width - 18 - 66
                spacing: 0

                Row {
                    visible: card.dependencyNote.length > 0
                    spacing: 4
                    bottomPadding: 6
                    KitIcon { name: "chevron-right"; size: 14; color: Tokens.palette.textTertiary }
                    Text {
                        text: card.dependencyNote
                        textFormat: Text.PlainText
                        color: Tokens.palette.textTertiary
                        font.pixelSize: 12
                        Accessible.name: text
                    }
                }

                Flow {
                    width: parent.width
                    visible: cardState.edited || card.isFinal
                    spacing: 6
                    bottomPadding: 8

                    ItemPill {
                        visible: card.isFinal
                        label: "最终确认"
                        tint: Tokens.palette.violet
                        strong: true
                    }
                    ItemPill {
                        objectName: "item-revisions-" + cardState.itemId
                        visible: cardState.edited
                        label: cardState.editedLabel
                        tint: Tokens.palette.violet
                        accessibleLabel: "查看修订历史"
                        pressable: true
                        onActivated: card.call(typeof card.onOpenRevisions === "function" ? card.onOpenRevisions : card.onOpenTimeline)
                    }
                }

                Text {
                    visible: cardState.title.length > 0
                    width: parent.width
                    bottomPadding: 3
                    text: cardState.title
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
                    text: cardState.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.5
                    color: Qt.alpha(Tokens.palette.textPrimary, cardState.title.length > 0 ? 0.78 : 1)
                    font.pixelSize: cardState.title.length > 0 ? 14 : 16
                    font.weight: cardState.title.length > 0 ? Font.Normal : Font.Medium
                    Accessible.name: text
                }

                ItemFailureBar {
                    visible: cardState.lastErrorMessage.length > 0
                    width: parent.width
                    topPadding: 8
                    message: cardState.lastErrorMessage
                    codeLine: cardState.lastErrorCodeLine
                }
                ItemFailureBar {
                    visible: cardState.revokeErrorMessage.length > 0
                    width: parent.width
                    topPadding: 8
                    message: cardState.revokeErrorMessage
                    codeLine: cardState.revokeErrorCodeLine
                }

                Item { width: 1; height: 8 }

                ItemCardFooter {
                    width: parent.width
                    controller: cardState
                    narrow: card.narrowWindow
                }
            }

            TaskSealBurst {
                anchors.fill: parent
                clipRadius: 22
                visible: progress > 0
                progress: cardState.burstProgress
                originX: cardState.ringLeft + 24
                palette: Tokens.palette
            }

            ConfirmDragHandle {
                id: handle
                objectName: "confirm-trigger-" + cardState.itemId
                controller: cardState
                visible: cardState.showRing
                x: cardState.ringLeft
                y: (layers.height - 48) / 2
                width: 48
                height: 48
                enabled: visible
                activeFocusOnTab: !cardState.locked
                Accessible.role: Accessible.Button
                Accessible.name: cardState.ringLabel
                Accessible.description: cardState.fill > 0 ? "确认进度 " + cardState.progressText : ""
                Accessible.focusable: true
                Accessible.onPressAction: handle.activate()

                Rectangle {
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
            objectName: "item-tray-" + cardState.itemId
            anchors.top: layers.bottom
            width: parent.width
            visible: card.attachments !== null || card.evidence !== null

            Rectangle { width: parent.width; height: 1; color: Tokens.palette.divider }
            Column {
                x: 18
                width: parent.width - 36
                topPadding: 12
                bottomPadding: 14
                spacing: card.attachments !== null && card.evidence !== null ? 12 : 0
                ItemTraySlot { width: parent.width; source: card.attachments }
                ItemTraySlot { width: parent.width; source: card.evidence }
            }
        }
    }
}
