pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Attachments
import Orvane.Tasks

// One item's place in its section of the detail page. The card itself is
// built only while the slot lies within a screen of what the page shows
// (viewTop..viewBottom, in the coordinates of the slot's parent) and dropped
// beyond that; the slot keeps the height the card last had, so that nothing
// around it jumps. The card's state (its controller) stays with the task.
Item {
    id: slot
    required property string itemId
    required property TaskItemCardController card
    required property string itemSummary
    required property bool edited
    required property string scope
    required property bool stripShown
    required property attachmentList stripAttachments
    required property var stripPurged
    required property int stripExpired
    required property bool evidenceShown
    required property bool evidenceCanAdd
    required property var evidenceConfirmations
    required property attachmentList evidenceAttachments
    required property attachmentList staged
    required property int index
    required property TaskDetailController controller
    required property DetailActions pageActions
    property real viewTop: 0
    property real viewBottom: Infinity
    // A card's usual height until it has been built once.
    property real lastHeight: 168
    readonly property real reach: Math.max(400, slot.viewBottom - slot.viewTop)
    // Every slot follows its section's header, so one at 0 has not been placed
    // yet: until it is, its place is guessed from its index. (The card's own
    // height is left out: building the card changes it.)
    readonly property bool near: slot.y > 0
                                 ? slot.y + 600 >= slot.viewTop - slot.reach && slot.y <= slot.viewBottom + slot.reach
                                 : slot.index * 180 <= slot.viewBottom + slot.reach

    objectName: "item-slot-" + slot.itemId
    // The card while it is built.
    readonly property Item builtCard: cards.count > 0 ? cards.itemAt(0) : null
    height: slot.builtCard ? slot.builtCard.height : slot.lastHeight

    // A repeater of at most one: its delegate binds to the slot, and it builds
    // and drops the card as the slot comes near and goes.
    Repeater {
        id: cards
        model: slot.near ? 1 : 0
        delegate: DetailItemCard {
            id: builtCard
            width: slot.width
            controller: slot.card
            itemId: slot.itemId
            itemSummary: slot.itemSummary
            edited: slot.edited
            scope: slot.scope
            stripShown: slot.stripShown
            stripAttachments: slot.stripAttachments
            stripPurged: slot.stripPurged
            stripExpired: slot.stripExpired
            evidenceShown: slot.evidenceShown
            evidenceCanAdd: slot.evidenceCanAdd
            evidenceConfirmations: slot.evidenceConfirmations
            evidenceAttachments: slot.evidenceAttachments
            staged: slot.staged
            detail: slot.controller
            pageActions: slot.pageActions
            onHeightChanged: slot.lastHeight = builtCard.height
        }
    }
}
