import QtQuick
import Orvane.Design

// Stand-in for the kit's PaperCard until it lands: a card-coloured rounded
// box with optional outline, holding its content inside the given insets.
Rectangle {
    id: card
    property real insets: 16
    property real insetLeft: insets
    property real insetTop: insets
    property real insetRight: insets
    property real insetBottom: insets
    default property alias content: inner.data
    property alias contentItem: inner

    radius: 22
    color: Tokens.palette.card
    border.width: 0
    implicitWidth: inner.childrenRect.width + insetLeft + insetRight
    implicitHeight: inner.childrenRect.height + insetTop + insetBottom

    Item {
        id: inner
        x: card.insetLeft
        y: card.insetTop
        width: card.width - card.insetLeft - card.insetRight
        height: childrenRect.height
    }
}
