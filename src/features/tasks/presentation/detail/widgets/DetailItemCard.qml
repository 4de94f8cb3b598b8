pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Tasks
import Orvane.Attachments

// One item card of the detail page: the item card fed from a row of the
// page model's item sections, its callbacks wired to the model and the
// page's routes, and the item's files and evidence in its tray.
TaskItemCard {
    id: cardItem
    required property string itemId
    required property string itemSummary
    required property bool edited
    required property string scope
    required property bool stripShown
    required property var stripAttachments
    required property var stripPurged
    required property int stripExpired
    required property bool evidenceShown
    required property bool evidenceCanAdd
    required property var evidenceConfirmations
    required property var evidenceAttachments
    required property var staged
    required item
    required phase
    required lastError
    required blockedReason
    required dependencyNote
    required isNext
    required isFinal
    property TaskDetailPageModel pageModel: null
    property DetailActions pageActions: null

    myUserId: cardItem.pageModel ? cardItem.pageModel.myUserId : ""
    myDisplayName: cardItem.pageModel ? cardItem.pageModel.myDisplayName : "我"
    // The callbacks are function properties of the card, set once here.
    Component.onCompleted: {
        cardItem.onPressStart = () => { if (cardItem.pageModel) cardItem.pageModel.pressStart(cardItem.itemId) }
        cardItem.onPressCancel = () => { if (cardItem.pageModel) cardItem.pageModel.pressCancel(cardItem.itemId) }
        cardItem.onSubmit = () => { if (cardItem.pageModel) cardItem.pageModel.submit(cardItem.itemId) }
        cardItem.onBlockedTap = () => { if (cardItem.pageModel) cardItem.pageModel.blockedTap(cardItem.itemId) }
        cardItem.onOpenTimeline = () => { if (cardItem.pageActions) cardItem.pageActions.openTimeline() }
        // Only an edited item has revisions; its pill shows only then.
        cardItem.onOpenRevisions = () => {
            if (!cardItem.pageActions)
                return
            if (cardItem.edited)
                cardItem.pageActions.openRevisions(cardItem.itemId, cardItem.itemSummary)
            else
                cardItem.pageActions.openTimeline()
        }
        // Settles with the model's answer for this item: null on success,
        // {code, message} on failure.
        cardItem.onRevoke = () => {
            const model = cardItem.pageModel
            const id = cardItem.itemId
            return new Promise((resolve, reject) => {
                if (!model) {
                    reject({ code: "", message: "" })
                    return
                }
                const settle = (itemId, error) => {
                    if (itemId !== id)
                        return
                    model.revokeFinished.disconnect(settle)
                    if (error)
                        reject(error)
                    else
                        resolve()
                }
                model.revokeFinished.connect(settle)
                model.revoke(id)
            })
        }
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
            onStagedEdited: list => { if (cardItem.pageModel) cardItem.pageModel.setEvidence(cardItem.itemId, list) }
        }
    }
}
