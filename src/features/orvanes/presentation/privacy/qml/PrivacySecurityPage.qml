import QtQuick
import Orvane.Orvanes

// 隐私与安全: the password, personal tokens and account deletion, then
// discoverability, presence visibility and the block list. Every value comes
// from the session's profile; the rows that change the account wait for the
// network.
Item {
    id: page
    objectName: "PrivacySecurityPage"
    readonly property PrivacySecurityController controller: handle.controller
    // A page another feature provides: "personal-tokens" or "blocked-users".
    signal pageRequested(string key)

    PrivacySecurityHandle {
        id: handle
    }
    // The body comes once the controller is there; the Loader makes it in
    // this page's context, where the ids below are known.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            PrivacySecurityPageBody {
                controller: handle.controller
                onPageRequested: function (key) { page.pageRequested(key) }
            }
        }
    }
    // qmllint enable unqualified
}
