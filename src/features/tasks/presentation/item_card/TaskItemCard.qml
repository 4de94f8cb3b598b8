pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design

// One item of a task: its title and text, who confirmed it, why it cannot be
// confirmed now, and a confirm button. The owner passes in the item and the
// phase of its confirmation and hears what the user did through the signals.
// A revoke is answered by the owner calling revokeFinished with the error
// ("" on success).
Item {
    id: card

    // The item: {id, kind, title, text, done, edited, canRevokeOwn, mine, confirmedBy}.
    property var item: ({})
    property string phase: "idle"
    property string lastError: ""
    property string blockedReason: ""
    property string myUserId: ""
    property string myDisplayName: "我"
    property bool isFinal: false
    property bool isNext: false
    property string dependencyNote: ""
    property bool online: true
    // Built by the owner; null while there is none.
    property Item attachments: null
    property Item evidence: null
    // The revisions link is offered for edited items only.
    property bool hasRevisions: false

    signal pressStart()
    signal pressCancel()
    signal submit()
    signal openTimeline()
    signal openRevisions()
    signal blockedTap()
    signal revoke()

    property bool revoking: false
    property string revokeError: ""
    function revokeFinished(error: string) {
        card.revoking = false
        card.revokeError = error
    }

    readonly property string cardItemId: card.item.id ?? ""
    readonly property bool mineConfirmed: (card.item.mine ?? false) && (card.item.done ?? false)
    readonly property bool busy: card.phase === "pressing" || card.phase === "submitting"
    readonly property bool isSealed: card.phase === "authoritativeConfirmed" || (card.item.sealed ?? false)
    readonly property bool canConfirm: card.online && card.blockedReason === "" && (card.phase === "idle" || card.phase === "failed")

    function confirm() {
        if (!card.canConfirm) {
            card.blockedTap()
            return
        }
        card.pressStart()
        card.submit()
    }

    objectName: "item-" + card.cardItemId
    implicitHeight: body.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: card.item.title ?? ""

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Tokens.palette.card
        border.width: 1
        border.color: card.phase === "failed" ? Qt.alpha(Tokens.palette.danger, 0.5)
            : card.isSealed ? Qt.alpha(Tokens.palette.success, 0.5)
            : card.isNext ? Qt.alpha(Tokens.palette.accent, 0.45) : Tokens.palette.border
    }

    Column {
        id: body
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 6

        Row {
            spacing: 8
            StatusTag {
                text: card.isFinal ? "最终确认" : (card.item.kind === "PRECONDITION" ? "前置条件" : "执行条目")
                tone: Tokens.palette.textSecondary
                filled: false
            }
            StatusTag {
                visible: card.hasRevisions
                text: "已修订"
                tone: Tokens.palette.accent
                filled: false
            }
        }
        Text {
            width: parent.width
            text: card.item.title ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
        }
        Text {
            width: parent.width
            visible: text !== "" && text !== (card.item.title ?? "")
            text: card.item.text ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Tokens.palette.textSecondary
        }
        Text {
            width: parent.width
            visible: card.dependencyNote !== ""
            text: card.dependencyNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
        }
        Text {
            width: parent.width
            visible: (card.item.confirmedBy ?? "") !== ""
            text: "已确认：" + (card.item.confirmedBy ?? "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.palette.success
        }
        Text {
            width: parent.width
            visible: card.phase === "failed" && card.lastError !== ""
            text: card.lastError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.palette.danger
        }
        Row {
            spacing: 8
            OrvaneButton {
                objectName: "confirm-trigger-" + card.cardItemId
                visible: !card.isSealed
                opacity: card.canConfirm || card.busy ? 1 : 0.45
                text: card.busy ? "确认中…" : "确认"
                variant: "primary"
                busy: card.busy
                enabled: !card.busy
                Accessible.name: card.blockedReason !== "" ? card.blockedReason : "确认"
                pressAction: card.confirm
            }
            QuietButton {
                objectName: "revoke-trigger-" + card.cardItemId
                visible: card.mineConfirmed && (card.item.canRevokeOwn ?? false) && card.online
                text: card.revoking ? "撤销中…" : "撤销确认"
                Accessible.name: "撤销确认"
                pressAction: function () {
                    if (card.revoking)
                        return
                    card.revoking = true
                    card.revoke()
                }
            }
            QuietButton {
                objectName: "item-timeline-" + card.cardItemId
                text: "活动记录"
                Accessible.name: "活动记录"
                pressAction: function () { card.hasRevisions ? card.openRevisions() : card.openTimeline() }
            }
        }
    }
}
