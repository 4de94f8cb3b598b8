pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// One segment of the editor's bars: its label, an optional leading swatch,
// tinted while selected. A tap emits clicked(), also when it is selected.
Pressable {
    id: segment
    property string text: ""
    property bool selected: false
    property bool hasSwatch: false
    property color swatch: "transparent"
    height: 36
    label: segment.text
    shape: "rounded"
    radius: 9
    tapHaptic: "selection"
    Accessible.checkable: true
    Accessible.checked: segment.selected
    RoundRect {
        anchors.fill: parent
        radius: 9
        color: segment.selected ? (Tokens.isDark ? Tokens.palette.elevated : Tokens.palette.card) : "transparent"
        border.width: segment.activeFocus ? 2 : 0
        border.color: Tokens.palette.accent
        Row {
            anchors.centerIn: parent
            spacing: 6
            RoundRect {
                visible: segment.hasSwatch
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: segment.swatch
                border.width: 1
                border.color: Tokens.palette.divider
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: segment.text
                color: segment.selected ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
                font: Tokens.labelFont(13, segment.selected ? 600 : 500)
            }
        }
    }
}
