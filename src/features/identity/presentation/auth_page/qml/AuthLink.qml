import QtQuick
import Orvane.Design

// A small accent text that acts as a link, by mouse or keyboard.
Text {
    id: root

    signal activated()

    font.pixelSize: 12
    font.weight: Font.Bold
    color: Tokens.palette.accent
    textFormat: Text.PlainText
    activeFocusOnTab: true
    font.underline: root.activeFocus || mouse.containsMouse
    Accessible.role: Accessible.Link
    Accessible.name: root.text
    Accessible.onPressAction: root.activated()
    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()
    Keys.onSpacePressed: root.activated()

    MouseArea {
        id: mouse
        anchors.fill: parent
        anchors.margins: -6
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
