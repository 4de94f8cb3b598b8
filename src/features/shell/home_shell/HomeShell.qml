pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell

// The signed-in user's main screen: HomeShellBody draws it, the delegate of a
// repeater of at most one, built once the controller is there.
Item {
    id: root
    objectName: "home-shell"

    readonly property HomeShellController controller: handle.controller

    // A legal document over the whole window (the app's root navigator shows it).
    signal legalDocumentRequested(string documentId)

    HomeShellHandle {
        id: handle
    }

    Repeater {
        model: root.controller ? 1 : 0
        delegate: HomeShellBody {
            width: root.width
            height: root.height
            controller: root.controller
            onLegalDocumentRequested: (documentId) => root.legalDocumentRequested(documentId)
        }
    }
}
