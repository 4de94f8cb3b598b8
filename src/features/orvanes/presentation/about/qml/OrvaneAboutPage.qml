import QtQuick
import Orvane.Orvanes

// 关于与诊断: the version, the proxy bypass and the proxy rule to copy, the
// frame-rate overlay, and the legal documents.
Item {
    id: page
    objectName: "OrvaneAboutPage"
    readonly property AboutController controller: handle.controller
    signal legalDocumentRequested(string documentId)

    AboutHandle {
        id: handle
    }
    // The body comes once the controller is there; the Loader makes it in
    // this page's context, where the ids below are known.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            OrvaneAboutPageBody {
                controller: handle.controller
                onLegalDocumentRequested: function (documentId) { page.legalDocumentRequested(documentId) }
            }
        }
    }
    // qmllint enable unqualified
}
