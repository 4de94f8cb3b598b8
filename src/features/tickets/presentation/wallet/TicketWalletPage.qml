pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tickets

// The receipt wallet of a space (orvaneId), or of the user's direct tasks
// without one (an empty orvaneId).
Item {
    id: page
    objectName: "TicketWalletPage"
    required property string orvaneId
    // Follow a receipt to its task's detail page.
    signal openTask(string taskId)
    signal back()

    TicketWalletHandle {
        id: handle
        key: page.orvaneId
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        TicketWalletPageBody {
            controller: handle.controller
            onOpenTask: taskId => page.openTask(taskId)
            onBack: page.back()
        }
    }
}
