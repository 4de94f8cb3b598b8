pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Tasks
import Orvane.Attachments

// One item card of the detail page: the item's card state (kept by the
// detail controller, which also hears the card's confirm, cancel, revoke and
// blocked taps), its revisions pill wired to the page's routes, and the
// item's files and evidence in its tray.
TaskItemCard {
    id: cardItem
    required property string itemId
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
    required property TaskDetailController detail
    required property DetailActions pageActions

    // Only an edited item has revisions; its pill shows only then.
    onRevisionsRequested: {
        if (cardItem.edited)
            cardItem.pageActions.openRevisions(cardItem.itemId, cardItem.itemSummary)
        else
            cardItem.pageActions.openTimeline()
    }
    attachments: cardItem.stripShown ? stripComponent : null
    evidence: cardItem.evidenceShown ? evidenceComponent : null

    Component {
        id: stripComponent
        AttachmentStrip {
            objectName: "item-attachments-" + cardItem.itemId
            scope: cardItem.scope
            attachments: cardItem.stripAttachments
            purged: cardItem.stripPurged
            expiredCount: cardItem.stripExpired
            size: 60
        }
    }
    Component {
        id: evidenceComponent
        EvidencePanel {
            scope: cardItem.scope
            itemId: cardItem.itemId
            itemSummary: cardItem.itemSummary
            confirmations: cardItem.evidenceConfirmations
            taskAttachments: cardItem.evidenceAttachments
            staged: cardItem.staged
            canAdd: cardItem.evidenceCanAdd
            onStagedEdited: list => cardItem.detail.stageEvidence(cardItem.itemId, list)
        }
    }
}
