import QtQuick
import Orvane.Shell

// The signed-in user's main screen (HomeShellBody draws it).
Item {
    id: root
    objectName: "home-shell"

    readonly property HomeShellController controller: handle.controller

    // A legal document over the whole window (the app's root navigator shows it).
    signal legalDocumentRequested(string documentId)

    HomeShellHandle {
        id: handle
    }

    Loader {
        anchors.fill: parent
        focus: true
        active: root.controller ? true : false
        sourceComponent: Component {
            HomeShellBody {
                // A bound component cannot be loaded by a Loader in Qt 6.4 (it makes a
                // context of its own), so this one reaches the host by its id.
                controller: root.controller // qmllint disable unqualified
                onLegalDocumentRequested: (documentId) => root.legalDocumentRequested(documentId)
            }
        }
    }
}
