import QtQuick
import Orvane.Design

// A 1 px divider inside a card, inset on both sides.
Item {
    id: root
    property real inset: 16

    width: parent ? parent.width : 0
    height: 1
    Accessible.ignored: true
    Rectangle {
        x: root.inset
        width: Math.max(0, root.width - 2 * root.inset)
        height: 1
        color: Tokens.palette.divider
    }
}
