import QtQuick
import Orvane.Design
import Orvane.Widgets

// A choice's mark: a check in a circle when chosen, an empty ring otherwise.
Item {
    id: mark
    property bool chosen: false
    property color tone: "gray"
    width: 22
    height: 22
    KitIcon {
        anchors.centerIn: parent
        visible: mark.chosen
        name: "check-circle"
        size: 20
        color: mark.tone
    }
    RoundRect {
        anchors.centerIn: parent
        visible: !mark.chosen
        width: 18
        height: 18
        radius: 9
        color: "transparent"
        border.width: 1.6
        border.color: mark.tone
    }
}
