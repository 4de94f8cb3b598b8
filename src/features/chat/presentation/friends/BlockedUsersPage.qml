pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// 黑名单: the blocked accounts, each with "移出" behind a pop-confirm.
Item {
    id: page
    objectName: "BlockedUsersPage"
    BlockedUsersHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        BlockedUsersPageBody {
            controller: handle.controller
        }
    }
}
