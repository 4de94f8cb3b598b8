pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.LocalDirectPages

// The signed-in user's standalone bots: the way to each one's private chat
// and to the editor of a new one.
Item {
    id: root

    LocalDirectBotsPageHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        LocalDirectBotsPageBody {
            controller: handle.controller
        }
    }
}
