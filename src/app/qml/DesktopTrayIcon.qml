import QtQuick
import Qt.labs.platform as Platform
import Orvane.App

// The tray's mark of a running local host, where the desktop has a tray.
Platform.SystemTrayIcon {
    id: icon
    required property DesktopTray tray

    visible: available && tray.keepAlive
    icon.name: "computer"
    tooltip: tray.tooltip
}
