import QtQuick
import Qt.labs.platform as Platform
import Orvane.App

// The tray's mark of a running local host, where the desktop has a tray.
// Loaded by the window only while the host runs; the window gives it the tray.
Platform.SystemTrayIcon {
    id: trayIcon
    property DesktopTray tray

    visible: available
    icon.name: "computer"
    tooltip: trayIcon.tray ? trayIcon.tray.tooltip : ""
}
