import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// The attachment opener with its question: a program or a script is handed
// to the desktop only after the user agreed.
Item {
    id: root
    property Item context: parent
    // What it opens through; when not given, its own hold on the container.
    property AttachmentServicesController services: ownServices.controller
    readonly property bool opening: opener.opening
    signal viewerRequested(string scope, attachmentList images, int index)

    function openAttachment(scope: string, attachment: attachmentValue, images: attachmentList) {
        opener.openAttachment(scope, attachment, images)
    }
    function openExternally(scope: string, attachment: attachmentValue) {
        opener.openExternally(scope, attachment)
    }

    AttachmentServicesHandle { id: ownServices }
    AttachmentOpener {
        id: opener
        services: root.services
        onViewerRequested: (scope, images, index) => root.viewerRequested(scope, images, index)
        onConfirmationRequested: (title, message, confirmLabel) => {
            riskConfirm.title = title
            riskConfirm.message = message
            riskConfirm.confirmLabel = confirmLabel
            riskConfirm.open(root.context)
        }
    }
    OrvaneConfirm {
        id: riskConfirm
        destructive: true
        onDecided: (confirmed) => {
            if (confirmed)
                opener.confirmOpen()
            else
                opener.cancelOpen()
        }
        onDismissed: opener.cancelOpen()
    }
}
