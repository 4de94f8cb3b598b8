import QtQuick
import Orvane.Presence

// An avatar with the presence dot on its top-left corner (1 px out, not
// clipped); the avatar alone when there is no user id.
Item {
    id: root
    property string userId: ""
    property real dotSize: 13
    default property alias avatar: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    Loader {
        x: -1
        y: -1
        active: root.userId.length > 0
        sourceComponent: Component {
            PresenceDot {
                userId: root.userId
                dotSize: root.dotSize
            }
        }
    }
}
