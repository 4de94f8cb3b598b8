pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.LocalHosts

// 本机引擎: this computer as a local host, its daemon's engines, bots,
// workspaces and log, and the account's other computers.
Item {
    id: root
    objectName: "LocalHostConsolePage"

    LocalHostConsoleHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        LocalHostConsolePageBody {
            controller: handle.controller
        }
    }
}
