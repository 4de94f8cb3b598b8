pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// One segment of a tray: a 36 px box whose fill and shadow ease in over
// 200 ms when it is selected, with an optional skin swatch before the label.
Item {
    id: root
    required property funSegmentRow segment
    readonly property bool selected: root.segment.selected
    signal tapped()

    objectName: root.segment.key
    height: 36
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.segment.accessibleName
    Accessible.checkable: true
    Accessible.checked: root.selected
    Accessible.onPressAction: root.tapped()
    Keys.onSpacePressed: root.tapped()
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()

    // How selected the box looks, eased so that fill and shadow move together.
    property real lit: root.selected ? 1 : 0
    Behavior on lit {
        NumberAnimation {
            duration: 200
        }
    }

    // The light palette's soft shadow (0x1218213D, one down, blur 4), in
    // widening translucent rounds.
    Repeater {
        model: Tokens.isDark ? 0 : 2
        ContinuousRect {
            required property int index
            x: -(index + 1)
            y: 1 - (index + 1)
            width: root.width + 2 * (index + 1)
            height: root.height + 2 * (index + 1)
            radius: 9 + index + 1
            color: Qt.rgba(0x18 / 255, 0x21 / 255, 0x3D / 255, (0x12 / 255) / 2 * root.lit)
        }
    }
    ContinuousRect {
        anchors.fill: parent
        radius: 9
        readonly property color fill: Tokens.isDark ? Tokens.palette.elevated : Tokens.palette.card
        color: Qt.rgba(fill.r, fill.g, fill.b, root.lit)
        borderWidth: root.activeFocus ? 1 : 0
        borderColor: Tokens.palette.accent
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        FunSkinSwatchOrb {
            visible: root.segment.hasSwatch
            anchors.verticalCenter: parent.verticalCenter
            color: root.segment.swatch
        }
        KitText {
            anchors.verticalCenter: parent.verticalCenter
            // What is left of the box inside its 6 px sides and the swatch.
            width: Math.min(implicitWidth, Math.max(0, root.width - 12 - (root.segment.hasSwatch ? 18 : 0)))
            text: root.segment.label
            elide: Text.ElideRight
            maximumLineCount: 1
            lineHeight: 1.35
            color: root.selected ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
            font: Tokens.labelFont(13, root.selected ? 600 : 500)
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
