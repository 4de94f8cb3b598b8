pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Identity
import Orvane.BotConfig

// The configuration page of one bot of a space; it closes with whether
// something about the bot was changed on the service.
Item {
    id: root
    required property string orvaneId
    property string orvaneName: ""
    required property string botId

    // The body asks for a picked and cropped image; the page picks it here.
    signal avatarPickRequested(string title)
    function avatarPicked(path: string) {
        if (handle.controller && path !== "")
            handle.controller.uploadAvatar(path)
    }
    onAvatarPickRequested: function (title) {
        avatarFlow.title = title
        avatarFlow.start()
    }
    AvatarPickFlow {
        id: avatarFlow
        onPicked: function (path) { root.avatarPicked(path) }
    }

    OrvaneBotDetailHandle {
        id: handle
        key: root.orvaneId + "/" + root.botId
    }
    KitPageHost {
        anchors.fill: parent
        // Once the bot is known: the fields start from its values.
        ready: handle.controller ? handle.controller.hasValue : false
        OrvaneBotDetailPageBody {
            controller: handle.controller
            orvaneName: root.orvaneName
            onAvatarPickRequested: function (title) { root.avatarPickRequested(title) }
        }
    }
}
