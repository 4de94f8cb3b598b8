pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The movements of the compute credits, newest first as the service sends
// them, pushed from the usage page under the route "compute-ledger".
Item {
    id: root
    objectName: "ComputeLedgerPage"
    ComputeLedgerHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        ComputeLedgerPageBody {
            controller: handle.controller
        }
    }
}
