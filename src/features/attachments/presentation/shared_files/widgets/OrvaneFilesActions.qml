import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// The row actions of the shared-files page: the action sheet, the removal
// question, and opening through the one attachment opener.
Item {
    id: root
    property Item context: parent
    property OrvaneFilesController controller: null
    property string hallConversationId: ""

    function showActions(fileId: string) {
        if (!root.controller)
            return
        root.presentActions(fileId, root.controller.actionsFor(fileId))
    }
    function presentActions(fileId: string, data: orvaneFileActions) {
        if (!data.found)
            return
        actionSheet.items = data.actions
        actionSheet.title = data.title
        actionSheet.message = data.message
        actionSheet.key = fileId
        actionSheet.open(root.context)
    }
    OrvaneActionSheet {
        id: actionSheet
        onDecided: (choice) => {
            if (!root.controller)
                return
            const fileId = actionSheet.key
            if (choice === "open")
                root.controller.open(fileId)
            else if (choice === "send")
                root.controller.sendToHall(fileId, root.hallConversationId)
            else if (choice === "delete")
                root.askRemoval(fileId)
        }
    }
    function askRemoval(fileId: string) {
        root.presentRemoval(fileId, root.controller.removalQuestion(fileId))
    }
    function presentRemoval(fileId: string, q: orvaneFileRemoval) {
        if (!q.found)
            return
        removalConfirm.title = q.title
        removalConfirm.message = q.message
        removalConfirm.confirmLabel = q.confirmLabel
        removalConfirm.key = fileId
        removalConfirm.open(root.context)
    }
    OrvaneConfirm {
        id: removalConfirm
        destructive: true
        onConfirmed: {
            if (root.controller)
                root.controller.remove(removalConfirm.key)
        }
    }

    AttachmentOpening {
        id: opening
        context: root.context
    }
    Connections {
        target: root.controller
        function onViewerRequested(scope: string, images: attachmentList, index: int) {
            opening.showViewer(scope, images, index)
        }
        function onOpenRequested(scope: string, attachment: attachmentValue) {
            opening.openAttachment(scope, attachment, AttachmentStripRules.noAttachments)
        }
    }
}
