import QtQuick
import Orvane.LocalDirectPages

// The private chat with one standalone bot; everything stays on this device.
Item {
    id: root
    required property string botId

    LocalDirectChatHandle {
        id: handle
        key: root.botId
    }
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            LocalDirectChatPageBody {
                controller: handle.controller
                botId: root.botId
            }
        }
    }
    // qmllint enable unqualified
}
