pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// 新的申请: the requests received, with reject and accept, and the requests
// sent, with withdraw while pending and the outcome once settled.
Item {
    id: page
    objectName: "FriendRequestsPage"
    // Asks the shell for the user card of an account.
    signal userCardRequested(string userId)

    FriendRequestsHandle { id: lists }
    FriendRequestsPageHandle { id: actions }
    KitPageHost {
        anchors.fill: parent
        ready: !!lists.controller && !!actions.controller
        FriendRequestsPageBody {
            requests: lists.controller
            controller: actions.controller
            onUserCardRequested: function (id) { page.userCardRequested(id) }
        }
    }
}
