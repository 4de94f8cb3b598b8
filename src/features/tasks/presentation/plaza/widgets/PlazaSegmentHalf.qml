import QtQuick
import Orvane.Design

// One half of the view switch: an opaque tap area with its label, a button
// with a selected flag for screen readers.
Item {
    id: half
    property string wire: ""
    property string label: ""
    property bool selected: false
    signal picked(string wire)

    objectName: "plaza-segment-" + half.wire
    height: 34
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: half.label
    Accessible.checkable: true
    Accessible.checked: half.selected
    Keys.onSpacePressed: half.picked(half.wire)
    Keys.onReturnPressed: half.picked(half.wire)
    Text {
        anchors.centerIn: parent
        text: half.label
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: half.selected ? Font.DemiBold : Font.Medium
        color: half.selected ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
        Behavior on color { ColorAnimation { duration: 180 } }
    }
    RoundRect {
        anchors.fill: parent
        radius: 9
        color: "transparent"
        border.width: half.activeFocus ? 2 : 0
        border.color: Tokens.palette.accent
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: half.picked(half.wire)
    }
}
