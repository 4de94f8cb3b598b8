import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// The detail page's duties subpage with the sheet of a duty that is not set
// up yet open over it, as switching the duty on opens it.
OrvaneNavigator {
    id: root
    required property string orvaneId
    required property string botId
    property string kind: "duties"
    property string title: "岚驿职责"

    OrvaneBotDetailHandle {
        id: handle
        key: root.orvaneId + "/" + root.botId
    }
    initialPage: Component {
        Item {
            Repeater {
                model: handle.controller && handle.controller.hasValue ? 1 : 0 // qmllint disable unqualified
                delegate: BotDetailSubpage {
                    width: root.width // qmllint disable unqualified
                    height: root.height // qmllint disable unqualified
                    controller: handle.controller // qmllint disable unqualified
                    kind: root.kind // qmllint disable unqualified
                    title: root.title // qmllint disable unqualified
                    Component.onCompleted: Qt.callLater(function () {
                        handle.controller.capabilities.toggleDuty("JOIN_REVIEW", true) // qmllint disable unqualified
                    })
                }
            }
        }
    }
}
