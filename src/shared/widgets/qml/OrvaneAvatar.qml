import QtQuick
import Orvane.Design
import Orvane.Widgets

// A space's avatar: its image, or a circle in the accent (highlighted) or
// secondary text colour with the name's initial. Hovering shows the name.
Item {
    id: avatar
    property string name: ""
    property real size: 32
    property bool highlight: false
    property string spec: ""

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.ignored: !avatar.visible
    Accessible.name: avatar.name

    UserAvatarCore {
        anchors.fill: parent
        name: avatar.name
        spec: AvatarKit.isImage(avatar.spec) ? avatar.spec : ""
        spaceStyle: !AvatarKit.isImage(avatar.spec)
        spaceFill: avatar.highlight ? Tokens.palette.accent : Tokens.palette.textSecondary
    }
    OrvaneToolTip {
        target: avatar
        text: avatar.name
    }
}
