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
        if (!OrvaneModals.navigatorOf(root.context))
            return
        viewerScope.value = scope
        viewerImages.value = images
        viewerIndex.value = index
        viewerRoute.push(root.context)
    }
    OrvanePush {
        id: viewerRoute
        pageComponent: viewer
        modal: true
        ModalProperty { id: viewerScope; name: "scope" }
        ModalProperty { id: viewerImages; name: "images" }
        ModalProperty { id: viewerIndex; name: "initialIndex" }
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
