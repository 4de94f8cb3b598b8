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
    property OrvaneRoute route: null
    // Follow a receipt to its task's detail page.
    signal openTask(string taskId)
    signal back()

    // 返回 pops the page's own route; a host without one is told.
    function leave() {
        if (page.route)
            page.route.maybePop()
        else
            page.back()
    }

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
            onBack: page.leave()
        }
    }
}
