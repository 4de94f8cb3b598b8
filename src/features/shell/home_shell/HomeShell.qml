pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell

// The signed-in user's main screen: HomeShellBody draws it, built by the kit's
// page host once the controller is there.
Item {
    id: root
    objectName: "home-shell"

    readonly property HomeShellController controller: handle.controller

    // A legal document over the whole window (the app's root navigator shows it).
    signal legalDocumentRequested(string documentId)

    HomeShellHandle {
        id: handle
    }

    KitPageHost {
        anchors.fill: parent
        ready: !!root.controller
        HomeShellBody {
            controller: root.controller
            onLegalDocumentRequested: (documentId) => root.legalDocumentRequested(documentId)
        }
    }
}
