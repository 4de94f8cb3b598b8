import QtQuick
import Orvane.Chat

// Where a message's reaction cluster hangs, at the top inner corner of its
// bubble; a reaction chosen from the cluster's sheet raises reactionTapped
// with its key.
Item {
    id: root
    required property chatMessageRow row
    property string myUserId: ""
    property bool pulsing: false
    signal reactionTapped(string reactionKey)
    implicitWidth: cluster.implicitWidth
    implicitHeight: cluster.implicitHeight
    width: implicitWidth
    height: implicitHeight

    ChatTapbackCluster {
        id: cluster
        reactions: root.row.reactions
        myUserId: root.myUserId
        pulsing: root.pulsing
        onReactionChosen: (key) => root.reactionTapped(key)
    }
}
