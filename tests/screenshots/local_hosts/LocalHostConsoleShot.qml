import QtQuick
import Orvane.Widgets
import Orvane.LocalHosts

// The 本机引擎 console as the shell pushes it; its demos open the log or ask
// to remove the other computer.
Item {
    id: root

    LocalHostConsoleHandle { id: handle }
    LocalHostConsolePage {
        anchors.fill: parent
    }
    function openDemo(name: string): void {
        if (!handle.controller)
            return
        if (name === "log")
            handle.controller.toggleLog()
        else if (name === "removal")
            handle.controller.removeHost("h-study")
    }
}
