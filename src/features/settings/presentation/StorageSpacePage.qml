pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// How much room the attachments take on this device and on the service,
// opened under "storage-space".
Item {
    id: root
    objectName: "StorageSpacePage"
    // "local" or "cloud".
    property string initialTab: "local"

    StorageSpaceHandle {
        id: handle
        key: root.initialTab
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        StorageSpacePageBody {
            controller: handle.controller
        }
    }
}
