pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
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
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        PrivacySecurityPageBody {
            controller: handle.controller
            onPageRequested: function (key) { page.pageRequested(key) }
        }
    }
}
