pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design

// A plain tappable row of the stand-in pages.
RoundRect {
    id: action
    property string text: ""
    property bool destructive: false
    property bool selected: false
    signal activated()
    implicitWidth: label.implicitWidth + 32
    implicitHeight: 44
    radius: 12
    color: selected ? Tokens.palette.accentSoft : Tokens.palette.card
    border.width: activeFocus ? 2 : 0
    border.color: Tokens.palette.accent
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: action.activated()
    Keys.onReturnPressed: action.activated()
    Keys.onSpacePressed: action.activated()
    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        elide: Text.ElideRight
        text: action.text
        textFormat: Text.PlainText
        color: action.destructive ? Tokens.palette.danger : Tokens.palette.textPrimary
        font.pixelSize: 15
        font.weight: 500
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: action.activated()
    }
}
