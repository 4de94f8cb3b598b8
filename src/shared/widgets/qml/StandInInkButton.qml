import QtQuick
import Orvane.Design

// Stand-in for the kit's InkButton until it lands: an accent-filled pill with
// a label (and a busy spinner text), reachable by keyboard.
Rectangle {
    id: button
    property string label: ""
    property string icon: ""
    property bool busy: false
    property color fill: Tokens.palette.accent
    signal clicked()

    implicitHeight: 44
    implicitWidth: row.implicitWidth + 36
    radius: height / 2
    color: enabled ? button.fill : Tokens.palette.fill
    border.width: activeFocus ? 2 : 0
    border.color: Tokens.palette.textPrimary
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
            visible: button.icon.length > 0 || button.busy
            text: button.busy ? "◌" : button.icon
            color: button.enabled ? Tokens.palette.onAccent : Tokens.palette.textTertiary
            font.pixelSize: 16
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
        Text {
            text: button.label
            color: button.enabled ? Tokens.palette.onAccent : Tokens.palette.textTertiary
            font.pixelSize: 15
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
    }
    TapHandler {
        id: tap
        enabled: button.enabled
        onTapped: button.clicked()
    }
}
