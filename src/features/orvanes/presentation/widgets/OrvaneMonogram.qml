import QtQuick
import Orvane.Design
import Orvane.Widgets

// The small leading mark of a space row: its uploaded image, or the first
// letter of its name in a circle, filled when the space is the current one.
Item {
    id: root
    property string name: ""
    property string letter: ""
    property string avatar: ""
    property bool avatarIsImage: false
    property bool current: false

    width: 26
    height: 26

    UserAvatar {
        anchors.fill: parent
        visible: root.avatarIsImage
        size: 26
        name: root.name
        spec: root.avatar
        outlineColor: root.current ? Tokens.palette.textPrimary : "transparent"
    }
    RoundRect {
        anchors.fill: parent
        visible: !root.avatarIsImage
        radius: width / 2
        color: root.current ? Tokens.palette.textPrimary : "transparent"
        border.width: 1
        border.color: root.current ? Tokens.palette.textPrimary : Tokens.palette.divider
        KitText {
            anchors.centerIn: parent
            text: root.letter
            color: root.current ? Tokens.palette.onInverse : Tokens.palette.textSecondary
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
