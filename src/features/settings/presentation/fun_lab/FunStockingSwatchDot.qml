pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// One stocking colour: a 34 px swatch that, when selected, springs a gap
// and a ring around itself with a check in the middle, over its label.
Pressable {
    id: root
    required property funStockingSwatchRow swatch
    readonly property bool selected: root.swatch.selected
    readonly property color ring: root.swatch.lightSwatch ? Tokens.palette.accent : root.swatch.color
    readonly property bool outlined: Tokens.isDark ? root.swatch.outlinedWhenDark : root.swatch.lightSwatch

    objectName: "fun-lab-stocking-" + root.swatch.id
    label: root.swatch.accessibleName
    pressedScale: 0.92
    shape: "rounded"
    radius: 14
    Accessible.checkable: true
    Accessible.checked: root.selected

    // 0 unselected, 1 selected; springs past 1 on the way in.
    property real lit: root.selected ? 1 : 0
    Behavior on lit {
        NumberAnimation {
            duration: 260
            easing: SpringEasing.snap
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 8
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 34
            height: 34
            // The ring (4.8 px out) and, above it, the gap in the card colour (2.6 px out).
            RoundRect {
                anchors.centerIn: parent
                readonly property real spread: 4.8 * Math.max(0, root.lit)
                width: 34 + 2 * spread
                height: width
                radius: width / 2
                visible: root.lit > 0.001
                color: root.ring
            }
            RoundRect {
                anchors.centerIn: parent
                readonly property real spread: 2.6 * Math.max(0, root.lit)
                width: 34 + 2 * spread
                height: width
                radius: width / 2
                visible: root.lit > 0.001
                color: Tokens.palette.card
            }
            RoundRect {
                anchors.fill: parent
                radius: 17
                color: root.swatch.color
                border.width: root.outlined ? 1 : 0
                border.color: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(0, 0, 0, 0.16)
            }
            FunLabGlyph {
                anchors.centerIn: parent
                width: 17
                height: 17
                name: "check"
                opacity: Math.max(0, Math.min(1, root.lit))
                visible: root.lit > 0.001
                color: root.swatch.lightSwatch ? Tokens.palette.textPrimary : "white"
            }
        }
        KitText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.swatch.label
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.selected ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
            font: Tokens.labelFont(11.5, root.selected ? 600 : 400)
        }
    }
}
