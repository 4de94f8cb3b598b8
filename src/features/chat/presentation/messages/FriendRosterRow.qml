import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Presence

// A friend of the roster: the avatar with the presence dot, the shown name
// (and the display name under a remark), and the message button
// (messageRequested()); a tap on the row is clicked().
GroupedRow {
    id: row
    property string userId: ""
    property string shownName: ""
    property string avatarPreset: ""
    signal messageRequested()

    tappable: true
    Accessible.name: row.shownName
    // The row keeps the avatar's and the button's places; both are drawn over them.
    leading: Component {
        Item {
            width: 34
            height: 34
        }
    }
    trailing: Component {
        Item {
            width: 34
            height: 34
        }
    }
    AvatarWithPresence {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        userId: row.userId
        dotSize: 11
        UserAvatar {
            name: row.shownName
            spec: row.avatarPreset
            size: 34
        }
    }
    CircleIconButton {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: "send"
        diameter: 34
        Accessible.name: "发私信"
        onClicked: row.messageRequested()
    }
}
