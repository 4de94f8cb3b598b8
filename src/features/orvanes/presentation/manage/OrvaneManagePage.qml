pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The management page of one space: title, settings and invite codes, and
// leaving or deleting. Rules and state live in OrvaneManageController.
Item {
    id: root
    required property string orvaneId

    readonly property OrvaneManageController controller: handle.controller

    // The avatar row asks for a picked and cropped image; whoever shows the
    // page answers with avatarPicked(path), or nothing when the user gives up.
    signal avatarPickRequested(string title)
    // 岚驿 Bot 管理: whoever shows the page opens the space's bots page.
    signal botsRequested(string orvaneName)
    function avatarPicked(path: string) {
        if (handle.controller) {
            if (path !== "")
                handle.controller.changeAvatar(path)
        }
    }

    OrvaneManageHandle {
        id: handle
        key: root.orvaneId
    }
    // The members and the pending join requests the body's preview and card show.
    OrvaneMembersHandle {
        id: membersHandle
        key: root.orvaneId
    }
    JoinRequestsCardHandle {
        id: requestsHandle
        key: root.orvaneId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        OrvaneManagePageBody {
            controller: handle.controller
            orvaneId: root.orvaneId
            members: membersHandle.controller
            joinRequests: requestsHandle.controller
            onAvatarPickRequested: function (title) { root.avatarPickRequested(title) }
            onBotsRequested: root.botsRequested(handle.controller.name)
        }
    }
}
