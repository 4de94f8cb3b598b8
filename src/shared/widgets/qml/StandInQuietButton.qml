import QtQuick
import Orvane.Design

// Stand-in for the kit's QuietButton until it lands: a soft filled pill with
// an optional icon glyph and a label, reachable by keyboard.
Rectangle {
    id: button
    property string label: ""
    property string icon: ""
    property color tint: Tokens.palette.textPrimary
    property bool stretch: false
    signal clicked()

    implicitHeight: 36
    implicitWidth: row.implicitWidth + 28
    radius: height / 2
    color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, button.enabled ? 0.1 : 0.05)
    opacity: enabled ? 1 : 0.5
    border.width: activeFocus ? 2 : 0
    border.color: Tokens.palette.accent
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.onPressAction: if (button.enabled) button.clicked()
    Keys.onReturnPressed: if (button.enabled) button.clicked()
    Keys.onSpacePressed: if (button.enabled) button.clicked()
    scale: tap.pressed ? 0.97 : 1

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            visible: button.icon.length > 0
            text: button.icon
            color: button.tint
            font.pixelSize: 15
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
        Text {
            text: button.label
            color: button.tint
            font: Tokens.v2.label(13.5, button.tint, 600).font
            textFormat: Text.PlainText
        }
    }
    TapHandler {
        id: tap
        enabled: button.enabled
        onTapped: button.clicked()
    }
}
