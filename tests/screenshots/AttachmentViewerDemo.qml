import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// The image viewer as the pages open it: over a page inside a navigator.
Item {
    id: root
    property string scope: ""
    property attachmentList images
    property AttachmentOpening opening: null

    function openDemo(kind) {
        if (root.opening)
            root.opening.showViewer(root.scope, root.images, root.images.count > 1 ? 1 : 0)
    }

    OrvaneNavigator {
        anchors.fill: parent
        initialName: "orvane-files"
        initialPage: Component {
            Rectangle {
                color: Tokens.palette.background
                AttachmentOpening {
                    Component.onCompleted: root.opening = this
                }
            }
        }
    }
}
