import QtQuick
import Orvane.Design
import Orvane.Widgets

// A button of the schedule pages: quiet, or filled with the accent.
Item {
    id: root
    property string text: ""
    property string icon: ""
    property bool filled: false
    property real buttonHeight: 44
    signal activated()

    implicitWidth: root.filled ? ink.implicitWidth : quiet.implicitWidth
    implicitHeight: root.buttonHeight

    QuietButton {
        id: quiet
        visible: !root.filled
        objectName: root.objectName + "-button"
        text: root.text
        icon: root.icon
        buttonHeight: root.buttonHeight
        onClicked: root.activated()
    }
    InkButton {
        id: ink
        visible: root.filled
        objectName: root.objectName + "-button"
        text: root.text
        icon: root.icon
        buttonHeight: root.buttonHeight
        fillColor: Tokens.palette.accent
        onClicked: root.activated()
    }
}
