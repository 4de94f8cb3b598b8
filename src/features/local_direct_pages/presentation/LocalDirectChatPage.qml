pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.LocalDirectPages

// The private chat with one standalone bot; everything stays on this device.
Item {
    id: root
    required property string botId

    LocalDirectChatHandle {
        id: handle
        key: root.botId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        LocalDirectChatPageBody {
            controller: handle.controller
            botId: root.botId
        }
    }
}
