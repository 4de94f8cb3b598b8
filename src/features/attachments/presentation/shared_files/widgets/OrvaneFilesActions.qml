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
        const data = root.controller.actionsFor(fileId)
        OrvaneModals.showOrvaneActionSheet(root.context, data.actions, data.title, data.message).then(function (choice) {
            if (!root.controller)
                return
            if (choice === "open")
                root.controller.open(fileId)
            else if (choice === "send")
                root.controller.sendToHall(fileId, root.hallConversationId)
            else if (choice === "delete")
                root.askRemoval(fileId)
        })
    }
    function askRemoval(fileId: string) {
        const q = root.controller.removalQuestion(fileId)
        OrvaneModals.showOrvaneConfirm(root.context, {
            title: q.title,
            message: q.message,
            confirmLabel: q.confirmLabel,
            destructive: true
        }).then(function (ok) {
            if (ok === true && root.controller)
                root.controller.remove(fileId)
        })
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
