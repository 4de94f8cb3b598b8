import QtQuick
import Orvane.Chat

// Where a message's reaction cluster hangs, at the top inner corner of its
// bubble. Shows nothing yet: the reaction cluster goes inside and raises
// reactionTapped with a reaction key.
Item {
    id: root
    required property chatMessageRow row
    property string myUserId: ""
    property bool pulsing: false
    signal reactionTapped(string reactionKey)
    implicitWidth: 0
    implicitHeight: 0
}
