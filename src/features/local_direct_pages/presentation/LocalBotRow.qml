import QtQuick
import Orvane.Widgets

// A row of the standalone bots list: the bot's avatar, its name and its
// provider and model, and a chevron.
GroupedRow {
    id: row
    property string name: ""
    property string avatarSpec: ""

    title: row.name
    chevron: true
    Accessible.name: row.name
    // The row keeps the avatar's place; the avatar is drawn over it.
    leading: Component {
        Item {
            width: 36
            height: 36
        }
    }
    UserAvatar {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        size: 36
        name: row.name
        spec: row.avatarSpec
    }
}
