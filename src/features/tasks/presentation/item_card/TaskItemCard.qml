pragma ComponentBehavior: Bound

import QtQuick

// One item of a task: its title and text, who confirmed it, why it cannot be
// confirmed now, and a confirm button. The owner passes in the item and the
// phase of its confirmation and hears what the user did through the signals.
// A revoke is answered by the owner calling revokeFinished with the error
// ("" on success).
Item {
    id: card

    // The item: {id, kind, title, text, done, edited, canRevokeOwn, mine, confirmedBy}.
    property var item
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

    readonly property string cardItemId: cardBody.cardItemId
    readonly property bool busy: card.phase === "pressing" || card.phase === "submitting"
    readonly property bool isSealed: card.phase === "authoritativeConfirmed" || cardBody.sealedItem
    readonly property bool canConfirm: card.online && card.blockedReason === "" && (card.phase === "idle" || card.phase === "failed")

    function startRevoke() {
        if (card.revoking)
            return
        card.revoking = true
        card.revoke()
    }
    function openLink() {
        if (card.hasRevisions)
            card.openRevisions()
        else
            card.openTimeline()
    }
    function confirm() {
        if (!card.canConfirm) {
            card.blockedTap()
            return
        }
        card.pressStart()
        card.submit()
    }

    objectName: "item-" + card.cardItemId
    implicitHeight: cardBody.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: cardBody.titleText

    ItemCardBody {
        id: cardBody
        anchors.fill: parent
        item: card.item
        phase: card.phase
        lastError: card.lastError
        blockedReason: card.blockedReason
        isFinal: card.isFinal
        isNext: card.isNext
        dependencyNote: card.dependencyNote
        online: card.online
        hasRevisions: card.hasRevisions
        busy: card.busy
        isSealed: card.isSealed
        canConfirm: card.canConfirm
        revoking: card.revoking
        onConfirmTapped: card.confirm()
        onRevokeTapped: card.startRevoke()
        onLinkTapped: card.openLink()
    }
}
