pragma ComponentBehavior: Bound

import QtQuick

import Orvane.Design
// A soft shadow under a rounded card: a few widening translucent rounds (the
// software scene graph has no blur).
Item {
    id: root
    property real radius: 22
    property real strength: 1
    Repeater {
        model: 4
        RoundRect {
            required property int index
            x: -index * 1.5
            y: 2 + index * 1.5
            width: root.width + index * 3
            height: root.height + index * 2
            radius: root.radius + index * 1.5
            color: Qt.rgba(0.07, 0.09, 0.16, 0.035 * root.strength)
        }
    }
}
