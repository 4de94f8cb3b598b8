import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// A conversation's avatar: for a hall the space's avatar with a small accent
// badge holding the forum glyph at its bottom-right corner, in a square of
// size + 2; for a direct chat the peer's avatar.
Item {
    id: root
    property bool hall: false
    // The space's name ("大厅" without a space) or the peer's shown name ("私聊" without a peer).
    property string name: ""
    property string spec: ""
    property real size: 38

    implicitWidth: root.hall ? root.size + 2 : root.size
    implicitHeight: implicitWidth
    Accessible.role: Accessible.Graphic
    Accessible.name: root.name

    OrvaneAvatar {
        visible: root.hall
        name: root.name
        size: root.size
        highlight: true
        spec: root.spec
    }
    RoundRect {
        objectName: "conversation-avatar-hall-badge"
        visible: root.hall
        x: root.size + 2 - width + 2
        y: root.size + 2 - height + 2
        width: 18
        height: 18
        radius: 9
        color: Tokens.palette.accent
        border.width: 1.5
        border.color: Tokens.palette.card
        ChatGlyph {
            anchors.centerIn: parent
            width: 10
            height: 10
            name: "forum"
            color: "white"
        }
    }
    UserAvatar {
        visible: !root.hall
        name: root.name
        spec: root.spec
        size: root.size
    }
}
