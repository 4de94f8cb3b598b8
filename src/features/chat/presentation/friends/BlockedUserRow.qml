import QtQuick
import Orvane.Design
import Orvane.Widgets

// A blocked user: the avatar, the name and user code, and "移出"
// (unblockRequested(button), the button to anchor the question at).
GroupedRow {
    id: row
    property string name: ""
    property string avatarPreset: ""
    // While an unblock or its undo runs, the button waits.
    property bool acting: false
    signal unblockRequested(Item anchor)

    title: row.name
    Accessible.name: row.name
    // The row keeps the avatar's and the button's places; both are drawn over them.
    leading: Component {
        Item {
            width: 30
            height: 30
        }
    }
    trailing: Component {
        QuietButton {
            visible: false
            text: "移出"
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
        id: unblock
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "移出"
        buttonHeight: 32
        enabled: !row.acting
        onClicked: row.unblockRequested(unblock)
    }
}
