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
                // A bound component cannot be loaded by a Loader in Qt 6.4 (it makes a
                // context of its own), so this one reaches the host by its id.
                controller: root.controller // qmllint disable unqualified
                onLegalDocumentRequested: (documentId) => root.legalDocumentRequested(documentId)
            }
        }
    }
}
