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
}
