import QtQuick
import Orvane.Design
import Orvane.Widgets

// A round icon action in a 44 × 44 tap area; hovering shows its label.
Item {
    id: button
    property string icon: ""
    property string label: ""
    property bool hasAction: true
    property color tint: Tokens.palette.textPrimary
    signal triggered()

    implicitWidth: 44
    implicitHeight: 44
    enabled: button.hasAction
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.onPressAction: if (button.hasAction) button.triggered()
    Keys.onReturnPressed: if (button.hasAction) button.triggered()
    Keys.onSpacePressed: if (button.hasAction) button.triggered()

    Rectangle {
        anchors.centerIn: parent
        width: 38
        height: 38
        radius: 19
        color: Tokens.palette.fill
        scale: tap.pressed ? 0.92 : 1
        border.width: button.activeFocus ? 2 : 0
        border.color: Tokens.palette.accent
        Text {
            anchors.centerIn: parent
            text: button.icon
            textFormat: Text.PlainText
            font.pixelSize: 19
            color: button.hasAction ? button.tint : Qt.rgba(Tokens.palette.textTertiary.r, Tokens.palette.textTertiary.g, Tokens.palette.textTertiary.b, 0.5)
            Accessible.ignored: true
        }
    }
    TapHandler { id: tap; onTapped: button.triggered() }
    OrvaneToolTip {
        target: button
        text: button.label
    }
}
