import QtQuick
import Orvane.App
import Orvane.Identity

// The gate's sign-in page: the legal documents it links open over the window.
AuthPage {
    id: page

    LegalDocumentPageComponent {
        id: legalDocumentPage
    }
    onLegalDocumentRequested: function (documentId) {
        AppFrame.openLegalDocument(page, legalDocumentPage, documentId)
    }
}
