import QtQuick
import Orvane.Design
import Orvane.Chat

// One user card for each relation, side by side.
Rectangle {
    id: shot
    property var userIds: []
    color: Tokens.palette.background
    implicitHeight: grid.height + 32
    Flow {
        id: grid
        x: 16
        y: 16
        width: shot.width - 32
        spacing: 16
        Repeater {
            model: shot.userIds
            delegate: Item {
                id: cell
                required property string modelData
                width: Math.min(grid.width, 360)
                height: cardLoader.item ? (cardLoader.item as Item).implicitHeight : 0
                UserCardHandle {
                    id: handle
                    key: cell.modelData
                }
                Loader {
                    id: cardLoader
                    width: parent.width
                    active: !!handle.controller
                    sourceComponent: Component {
                        UserCardView {
                            controller: handle.controller // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
