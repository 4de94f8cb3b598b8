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
    PresenceDot {
        x: -1
        y: -1
        userId: root.userId
        dotSize: root.dotSize
    }
}
