pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.LocalDirectPages

// The editor of one standalone bot; without a bot id it creates one. Closes
// with true after a save and with "deleted" after a deletion.
Item {
    id: root
    property string botId: ""

    LocalDirectBotEditorHandle {
        id: handle
        key: root.botId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        LocalDirectBotEditorPageBody {
            controller: handle.controller
        }
    }
}
