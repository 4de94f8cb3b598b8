pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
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
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        OrvaneAboutPageBody {
            controller: handle.controller
            onLegalDocumentRequested: function (documentId) { page.legalDocumentRequested(documentId) }
        }
    }
}
