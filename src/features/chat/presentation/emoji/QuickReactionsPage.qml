pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Chat

// "常用气泡表情": the host of the quick reactions page.
Item {
    id: root
    objectName: "quick-reactions-page"
    QuickReactionsHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        QuickReactionsPageBody {
            controller: handle.controller
        }
    }
}
