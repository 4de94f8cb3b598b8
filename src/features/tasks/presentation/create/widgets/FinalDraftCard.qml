import QtQuick
import Orvane.Attachments
import Orvane.Tasks

// The final confirmation's card: its text arrives with the form.
DraftCard {
    id: root
    property CreateTaskController controller: null
    objectName: "create-item-final"
    draftKey: root.controller ? root.controller.finalKey : ""
    deletable: false
    titleHint: "例如：交付验收"
    contentHint: "例如：全部检查完毕，可以交付"
    initialContent: root.controller ? root.controller.finalContent : ""
    attachmentScope: root.controller ? root.controller.attachmentScope : ""
    initialAttachments: root.controller ? root.controller.finalAttachments : AttachmentStripRules.noAttachments
    onControllerChanged: if (root.controller) root.setContent(root.controller.finalContent)
    onTitleEdited: function (text) { if (root.controller) root.controller.setDraftTitle(root.controller.finalKey, text) }
    onContentEdited: function (text) { if (root.controller) root.controller.setDraftContent(root.controller.finalKey, text) }
    onAttachmentsReported: function (list) { if (root.controller) root.controller.setDraftAttachmentValues(root.controller.finalKey, list) }
    onUploadingReported: function (busy) { if (root.controller) root.controller.setDraftUploading(root.controller.finalKey, busy) }
}
