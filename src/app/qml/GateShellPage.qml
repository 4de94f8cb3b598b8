import QtQuick
import Orvane.App
import Orvane.Shell

// The gate's home shell: the legal documents it links open over the window.
HomeShell {
    id: page

    LegalDocumentPageComponent {
        id: legalDocumentPage
    }
    onLegalDocumentRequested: function (documentId) {
        AppFrame.openLegalDocument(page, legalDocumentPage, documentId)
    }
}
