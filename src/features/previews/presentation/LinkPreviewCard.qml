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
    implicitHeight: loader.item ? loader.item.implicitHeight : 0 // qmllint disable type
    width: implicitWidth
    height: implicitHeight

    LinkPreviewHandle {
        id: handle
        key: root.url
    }

    Loader {
        id: loader
        active: !!handle.controller && handle.controller.shown
        sourceComponent: Component {
            LinkPreviewCardBody {
                controller: handle.controller // qmllint disable unqualified
                own: root.own // qmllint disable unqualified
                onActivated: root.opened(root.url) // qmllint disable unqualified
            }
        }
    }
}
