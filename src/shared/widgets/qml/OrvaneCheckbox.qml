import QtQuick
import Orvane.Design
import Orvane.Widgets

// The kit's checkbox: a 20 px box with corner radius 6, an empty box with a
// 1.5 px border while off, filled with the primary text colour and carrying
// a check mark in the background colour while on; `round` makes it the
// single choice of a group (a ring, with a dot while chosen). Its text, when
// given, follows the box. A tap, Enter or Space emits toggled(): the page
// sets `checked` from its state. Inside a row that takes the taps itself
// (`tappable: false`) it only shows the state, and the row is what is
// announced.
Pressable {
    id: root
    property bool checked: false
    property bool round: false
    property string text: ""
    property real boxSize: 20
    // The fill and mark while checked, and the ring while not.
    property color tint: Tokens.palette.textPrimary
    property color markColor: Tokens.palette.background
    property color ringColor: Tokens.palette.border
    signal toggled()

    label: root.text
    shape: "rounded"
    radius: 8
    pressedScale: 0.95
    onClicked: root.toggled()
    Accessible.role: root.round ? Accessible.RadioButton : Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.checked
    Accessible.ignored: !root.tappable || !root.visible
    opacity: root.enabled ? 1 : 0.42

    Row {
        spacing: 8
        height: Math.max(root.boxSize, caption.implicitHeight)
        Item {
            id: box
            objectName: "orvane-checkbox-box"
            anchors.verticalCenter: parent.verticalCenter
            width: root.boxSize
            height: root.boxSize
            // A rounded superellipse of radius 6; a ring for a single choice.
            ContinuousRect {
                visible: !root.round
                anchors.fill: parent
                radius: 6
                color: root.checked ? root.tint : "transparent"
                borderWidth: root.checked ? 0 : 1.5
                borderColor: root.ringColor
            }
            RoundRect {
                visible: root.round
                anchors.fill: parent
                radius: width / 2
                color: root.checked ? root.tint : "transparent"
                border.width: root.checked ? 0 : 1.5
                border.color: root.ringColor
            }
            KitIcon {
                visible: root.checked && !root.round
                anchors.centerIn: parent
                width: root.boxSize * 0.75
                height: width
                name: "check"
                color: root.markColor
            }
            RoundRect {
                visible: root.checked && root.round
                anchors.centerIn: parent
                width: root.boxSize * 0.4
                height: width
                radius: width / 2
                color: root.markColor
            }
        }
        KitText {
            id: caption
            visible: root.text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: Tokens.labelFont(13.5, 500)
            color: Tokens.palette.textPrimary
        }
    }
}
