pragma ComponentBehavior: Bound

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

    required property DesktopTray tray

    AppLayers {
        anchors.fill: parent
        focus: true
    }

    // Only while this computer serves as a local host: the platform module
    // (and the widgets library it loads) stays unloaded otherwise.
    DesktopTrayIconComponent {
        id: trayIcon
    }
    Loader {
        id: trayLoader
        objectName: "desktop-tray-icon"
        active: root.tray.keepAlive
        sourceComponent: root.tray.keepAlive ? trayIcon.component : null
    }
    Binding {
        target: trayLoader.item
        property: "tray"
        value: root.tray
    }
}
