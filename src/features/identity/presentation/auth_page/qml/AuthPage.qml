import QtQuick
import Orvane.Identity

// The page shown while nobody is signed in (AuthPageBody draws it).
Item {
    id: root

    readonly property AuthPageController controller: handle.controller

    // The legal documents are the router's to open.
    signal legalDocumentRequested(string documentId)

    AuthPageHandle {
        id: handle
    }

    Loader {
        anchors.fill: parent
        focus: true
        active: root.controller ? true : false
        sourceComponent: Component {
            AuthPageBody {
                controller: root.controller
                onLegalDocumentRequested: (documentId) => root.legalDocumentRequested(documentId)
            }
        }
    }
}
