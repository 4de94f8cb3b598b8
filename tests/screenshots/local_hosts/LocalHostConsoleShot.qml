import QtQuick
import Orvane.Widgets
import Orvane.LocalHosts

// The 本机引擎 console as the shell pushes it, the first page of a navigator
// so that its dialog opens over it; its demos open the log or ask to remove
// the other computer.
OrvaneNavigator {
    id: root
    initialPage: Component {
        LocalHostConsolePage {}
    }
    LocalHostConsoleHandle { id: handle }
    function openDemo(name: string): void {
        if (!handle.controller)
            return
        if (name === "log")
            handle.controller.toggleLog()
        else if (name === "removal")
            handle.controller.removeHost("h-study")
    }
}
