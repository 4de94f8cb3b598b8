// A small stadium label on an item card; pressable pills are buttons.
import QtQuick
import Orvane.Design

RoundRect {
    id: pill

    property string label: ""
    property color tint: Tokens.palette.accent
    property bool strong: false
    property bool pressable: false
    property string accessibleLabel: label

    signal activated()

    implicitWidth: labelText.implicitWidth + 16
    implicitHeight: labelText.implicitHeight + 7
    radius: height / 2
    color: Qt.alpha(tint, strong ? 0.12 : 0.05)
    border.width: pill.activeFocus ? 2 : 0
    border.color: tint
    activeFocusOnTab: pressable
    Accessible.role: pressable ? Accessible.Button : Accessible.StaticText
    Accessible.name: accessibleLabel
    Accessible.onPressAction: if (pressable) pill.activated()
    Keys.onReturnPressed: if (pressable) pill.activated()
    Keys.onEnterPressed: if (pressable) pill.activated()
    Keys.onSpacePressed: if (pressable) pill.activated()

    Text {
        id: labelText
        anchors.centerIn: parent
        text: pill.label
        textFormat: Text.PlainText
        color: pill.tint
        font.pixelSize: 12
        font.weight: Font.Bold
    }
    TapHandler {
        enabled: pill.pressable
        onTapped: pill.activated()
    }
}
