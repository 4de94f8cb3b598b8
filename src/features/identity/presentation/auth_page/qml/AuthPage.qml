pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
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

    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!root.controller
        AuthPageBody {
            controller: root.controller
            onLegalDocumentRequested: (documentId) => root.legalDocumentRequested(documentId)
        }
    }
}
