import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// 添加好友: find an account by its user code and act on its card in place.
Item {
    id: page
    objectName: "AddFriendPage"
    AddFriendHandle { id: handle }
    Loader {
        anchors.fill: parent
        active: !!handle.controller
        sourceComponent: Component {
            AddFriendPageBody {
                controller: handle.controller // qmllint disable unqualified
            }
        }
    }
}
