pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// 添加好友: find an account by its user code and act on its card in place.
Item {
    id: page
    objectName: "AddFriendPage"
    // A new task for the found friend: the page closes first, then the shell opens the task page.
    signal taskRequested(string userId)
    function sendTask(userId: string) {
        if (OrvaneModals.routeOf(page))
            OrvaneModals.routeOf(page).maybePop()
        page.taskRequested(userId)
    }
    AddFriendHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        AddFriendPageBody {
            controller: handle.controller
            onTaskRequested: function (id) { page.sendTask(id) }
        }
    }
}
