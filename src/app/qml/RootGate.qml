import QtQuick
import Orvane.App
import Orvane.AppUpdate
import Orvane.Identity
import Orvane.Legal
import Orvane.Shell

// The root navigator's first page: the splash while the stored session is
// restored, sign-in without a session, the home shell with one. A change
// makes a new page; pages pushed above the gate stay.
Item {
    id: gate
    objectName: "root-gate"

    readonly property RootGateController controller: handle.controller
    readonly property int page: gate.controller ? gate.controller.page : RootGateController.Page.splash

    RootGateHandle {
        id: handle
    }

    // The update prompt and its dialogs, over whatever page is shown.
    AppUpdatePromptHost {
        context: gate
    }

    Loader {
        id: current
        objectName: "root-gate-page"
        anchors.fill: parent
        focus: true
        sourceComponent: gate.page === RootGateController.Page.shell ? shellPage
                         : gate.page === RootGateController.Page.signIn ? signInPage : splashPage
    }

    Component {
        id: splashPage
        AuthSplashPage {}
    }
    Component {
        id: signInPage
        AuthPage {
            onLegalDocumentRequested: function (documentId) {
                AppFrame.openLegalDocument(gate, legalDocumentPage, documentId)
            }
        }
    }
    Component {
        id: legalDocumentPage
        LegalDocumentPage {}
    }
    Component {
        id: shellPage
        HomeShell {
            onLegalDocumentRequested: function (documentId) {
                AppFrame.openLegalDocument(gate, legalDocumentPage, documentId)
            }
        }
    }
}
