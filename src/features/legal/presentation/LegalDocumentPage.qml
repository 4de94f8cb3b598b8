pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Legal

// A legal document as its route pushes it ("legal-<id>"), by document id.
Item {
    id: page
    objectName: "legal-document-page"
    property OrvaneRoute route: null
    property string documentId: ""

    Keys.onEscapePressed: function (event) {
        event.accepted = true
        if (page.route && page.route.navigator)
            page.route.navigator.maybePop()
    }

    LegalDocumentHandle {
        id: handle
        key: page.documentId
    }

    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        LegalDocumentPageBody {
            controller: handle.controller
            route: page.route
        }
    }
}
