import QtQuick
import QtQuick.Window
import Orvane.Design
import Orvane.App

// The window around the app's layers; start-up shows it where it was left.
Window {
    id: root
    width: 1100
    height: 760
    minimumWidth: 420
    minimumHeight: 560
    title: "岚驿"
    color: Tokens.palette.background

    AppLayers {
        anchors.fill: parent
        focus: true
    }
}
