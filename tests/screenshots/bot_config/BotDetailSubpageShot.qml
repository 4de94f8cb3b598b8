import QtQuick
import Orvane.BotConfig

// One subpage of a bot's detail page over the page's own state.
Item {
    id: root
    required property string orvaneId
    required property string botId
    property string kind: "capabilities"
    property string title: "权限与工具"

    OrvaneBotDetailHandle {
        id: handle
        key: root.orvaneId + "/" + root.botId
    }
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: handle.controller ? handle.controller.hasValue : false
        sourceComponent: Component {
            BotDetailSubpage {
                controller: handle.controller
                kind: root.kind
                title: root.title
            }
        }
    }
    // qmllint enable unqualified
}
