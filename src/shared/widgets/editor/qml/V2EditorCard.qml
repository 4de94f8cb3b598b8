import QtQuick
import Orvane.Design

// A full-width card of an editor page (a paper card of radius 22).
RoundRect {
    id: card
    property real insets: 16
    default property alias content: inner.data
    width: parent ? parent.width : implicitWidth
    implicitHeight: inner.childrenRect.height + insets * 2
    radius: 22
    color: Tokens.palette.card
    Item {
        id: inner
        x: card.insets
        y: card.insets
        width: card.width - card.insets * 2
        height: childrenRect.height
    }
}
