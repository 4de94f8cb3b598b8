import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// How every view opens an attachment: openAttachment(scope, attachment,
// images) shows an image in the full-screen viewer (paging through `images`,
// the image rows around it) and hands any other file to the desktop, asking
// first when it could run a program.
Item {
    id: root
    // The item whose window carries the viewer and the questions.
    property Item context: parent
    readonly property bool opening: opener.opening

    function openAttachment(scope: string, attachment: attachmentValue, images: attachmentList) {
        opener.openAttachment(scope, attachment, images)
    }
    function openExternally(scope: string, attachment: attachmentValue) {
        opener.openExternally(scope, attachment)
    }
    function showViewer(scope: string, images: attachmentList, index: int) {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (!nav)
            return
        nav.showModal(viewer, { scope: scope, images: images, initialIndex: index })
    }

    RiskyFileOpener {
        id: opener
        context: root.context
        onViewerRequested: (scope, images, index) => root.showViewer(scope, images, index)
    }

    Component {
        id: viewer
        AttachmentViewerPage {}
    }
}
