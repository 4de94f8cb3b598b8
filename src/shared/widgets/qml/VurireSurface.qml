import QtQuick
import Orvane.Design

// A rounded box in the card colour with a 1 px border.
Rectangle {
    id: root
    property real padding: 0
    property color fillColor: Tokens.palette.card
    property color borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
    property bool clipContent: false
    default property alias content: inner.data

    radius: 20
    color: fillColor
    border.width: 1
    border.color: borderColor
    clip: clipContent
    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
