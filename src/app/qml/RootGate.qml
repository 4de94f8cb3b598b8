import QtQuick
import Orvane.App
import Orvane.AppUpdate

// The root navigator's first page: the splash while the stored session is
// restored, sign-in without a session, the home shell with one. A change
// makes a new page; pages pushed above the gate stay. Each page (and what it
// imports) is compiled when it is first shown.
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
        sourceComponent: gate.page === RootGateController.Page.shell ? shellPage.component
                         : gate.page === RootGateController.Page.signIn ? signInPage.component : splashPage.component
    }

    SplashPageComponent {
        id: splashPage
    }
    SignInPageComponent {
        id: signInPage
    }
    ShellPageComponent {
        id: shellPage
    }
}
