pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The signed-in user's compute credits: the balance and the way to its
// ledger, opened under the route "compute-usage". It takes no parameters.
Item {
    id: root
    objectName: "ComputeUsagePage"
    ComputeUsageHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        ComputeUsagePageBody {
            controller: handle.controller
        }
    }
}
