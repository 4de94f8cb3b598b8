import QtQuick
import Orvane.Design
import Orvane.Widgets

// A request the user sent: the avatar, the name and message, and "撤回"
// (withdrawRequested()) while it is pending, else how it ended; a tap on
// the row is clicked().
GroupedRow {
    id: row
    property string name: ""
    property string avatarPreset: ""
    property bool pending: false
    // While an answer to the request runs, the button waits.
    property bool busy: false
    signal withdrawRequested()

    title: row.name
    tappable: true
    Accessible.name: row.name
    // The row keeps the avatar's and the button's places; both are drawn over them.
    leading: Component {
        Item {
            width: 30
            height: 30
        }
    }
    trailing: row.pending ? withdrawPlace : null
    Component {
        id: withdrawPlace
        QuietButton {
            visible: false
            text: "撤回"
            buttonHeight: 32
        }
    }
    UserAvatar {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: row.name
        spec: row.avatarPreset
        size: 30
    }
    QuietButton {
        visible: row.pending
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "撤回"
        buttonHeight: 32
        enabled: !row.busy
        onClicked: row.withdrawRequested()
    }
}
