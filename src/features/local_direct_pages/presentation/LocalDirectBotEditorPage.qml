import QtQuick
import Orvane.LocalDirectPages

// The editor of one standalone bot; without a bot id it creates one. Closes
// with true after a save and with "deleted" after a deletion.
Item {
    id: root
    property string botId: ""

    LocalDirectBotEditorHandle {
        id: handle
        key: root.botId
    }
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? true : false
        sourceComponent: Component {
            LocalDirectBotEditorPageBody {
                controller: handle.controller
            }
        }
    }
    // qmllint enable unqualified
}
