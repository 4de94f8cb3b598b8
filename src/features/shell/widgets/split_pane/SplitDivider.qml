pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design

// The strip between master and detail: drag it to resize the master.
Item {
    id: divider
    objectName: "split-divider"
    signal dragged(real dx)
    readonly property bool active: hover.hovered || drag.active
    width: 9
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        height: parent.height
        width: divider.active ? 2.5 : 1
        color: divider.active ? Qt.alpha(Tokens.palette.accent, 0.55) : Qt.alpha(Tokens.palette.border, 0.7)
        Behavior on width { NumberAnimation { duration: 140 } }
        Behavior on color { ColorAnimation { duration: 140 } }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.SplitHCursor
    }
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        cursorShape: Qt.SplitHCursor
        property real last: 0
        onActiveChanged: last = 0
        onTranslationChanged: {
            divider.dragged(translation.x - last)
            last = translation.x
        }
    }
}
