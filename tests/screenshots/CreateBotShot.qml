import QtQuick
import Orvane.Design
import Orvane.BotConfig

// The new-bot page in one mode (0 hosted, 1 on-device, 2 local bridge, 3 external token).
Item {
    id: shot
    property string orvaneId: ""
    property string orvaneName: ""
    property int mode: 0
    Rectangle { anchors.fill: parent; color: Tokens.palette.background }
    CreateOrvaneBotPageHandle {
        id: handle
        key: shot.orvaneId
    }
    Connections {
        target: handle.controller
        function onRevisionChanged() { shot.choose() }
        function onHasValueChanged() { shot.choose() }
    }
    property bool chosen: false
    function choose(): void {
        if (shot.chosen || !handle.controller || !handle.controller.hasValue)
            return
        shot.chosen = true
        handle.controller.selectMode(shot.mode)
    }
    Loader {
        anchors.fill: parent
        onLoaded: shot.choose()
        active: !!handle.controller
        sourceComponent: Component {
            CreateOrvaneBotPageBody {
                controller: handle.controller // qmllint disable unqualified
                orvaneName: shot.orvaneName // qmllint disable unqualified
            }
        }
    }
}
