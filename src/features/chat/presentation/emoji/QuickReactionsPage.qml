import QtQuick
import Orvane.Chat

// "常用气泡表情": the host of the quick reactions page.
Item {
    id: root
    objectName: "quick-reactions-page"
    QuickReactionsHandle { id: handle }
    Loader {
        anchors.fill: parent
        active: !!handle.controller
        sourceComponent: Component {
            QuickReactionsPageBody {
                // Qt 6.4's tools do not follow a page's ids into a loader's component.
                controller: handle.controller // qmllint disable unqualified
            }
        }
    }
}
