import QtQuick
import Orvane.LocalDirectPages

// The signed-in user's standalone bots: the way to each one's private chat
// and to the editor of a new one.
Item {
    id: root

    LocalDirectBotsPageHandle { id: handle }
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            LocalDirectBotsPageBody {
                controller: handle.controller
            }
        }
    }
    // qmllint enable unqualified
}
