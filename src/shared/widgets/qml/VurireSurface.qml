import QtQuick
import Orvane.Widgets
import Orvane.Design

// A box with continuous corners in the card colour with a 1 px border.
ContinuousRect {
    id: root
    property real padding: 0
    property color fillColor: Tokens.palette.card
    property bool clipContent: false
    default property alias content: inner.data

    radius: 20
    color: fillColor
    borderWidth: 1
    borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
    clip: clipContent
    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
