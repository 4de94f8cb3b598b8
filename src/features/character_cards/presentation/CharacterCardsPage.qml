pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// 角色卡库: the user's cards as a grid of faces and the service's templates.
Item {
    id: root
    objectName: "CharacterCardsPage"

    CharacterCardsPageHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        CharacterCardsPageBody {
            controller: handle.controller
        }
    }
}
