import QtQuick
import Orvane.BotConfig

// One subpage of the detail page over a controller a test hands in, as the
// detail page pushes it.
Item {
    id: host
    objectName: "subpage-host"
    width: 420
    height: 900
    property OrvaneBotDetailController controller: null
    property string kind: "behavior"
    Loader {
        anchors.fill: parent
        active: !!host.controller
        sourceComponent: Component {
            BotDetailSubpage {
                // qmllint disable unqualified
                controller: host.controller
                kind: host.kind
                // qmllint enable unqualified
            }
        }
    }
}
