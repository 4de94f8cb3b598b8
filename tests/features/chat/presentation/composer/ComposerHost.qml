import QtQuick
import Orvane.Chat

// The composer of one conversation at the bottom of a page, as the room places it.
Item {
    id: root
    property string conversationId: ""

    ChatComposerHandle {
        id: handle
        key: root.conversationId
    }
    Loader {
        objectName: "composer-loader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        active: !!handle.controller
        sourceComponent: Component {
            ChatComposer {
                controller: handle.controller // qmllint disable unqualified
            }
        }
    }
}
