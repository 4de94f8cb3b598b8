pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Previews

// The preview card under a message with a web link: nothing until the service
// has a ready preview with content. Tapping opens the message's own link
// through `opened(url)` (the row's link opener asks before opening).
Item {
    id: root
    property string url: ""
    property bool own: false
    signal opened(string url)

    implicitWidth: handle.controller && handle.controller.shown ? 244 : 0
    implicitHeight: host.implicitHeight
    width: implicitWidth
    height: implicitHeight

    LinkPreviewHandle {
        id: handle
        key: root.url
    }

    KitPageHost {
        id: host
        ready: !!handle.controller && handle.controller.shown
        LinkPreviewCardBody {
            controller: handle.controller
            own: root.own
            onActivated: root.opened(root.url)
        }
    }
}
