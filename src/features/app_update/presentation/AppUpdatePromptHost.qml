import QtQuick
import Orvane.Widgets
import Orvane.AppUpdate

// The one place the update check speaks: the update prompt ("发现新版本 …",
// which a mandatory release keeps on screen) and its information dialogs.
Item {
    id: host
    // The item whose window carries the dialogs.
    property Item context: parent

    AppUpdateHandle { id: handle }

    // Shows the prompt of the controller's release.
    function showPrompt() {
        const c = handle.controller
        if (!c)
            return
        prompt.title = c.promptTitle
        prompt.subtitle = c.promptSubtitle
        prompt.barrierDismissible = !c.mandatory
        prompt.open(host.context)
    }
    OrvaneDialog {
        id: prompt
        content: promptBody
        maxWidth: 460
        onClosed: {
            if (handle.controller)
                handle.controller.promptClosed()
        }
    }
    OrvaneDialog {
        id: info
        ModalEntry { label: "好的"; value: true; variant: "ink" }
    }

    Connections {
        target: handle.controller
        function onPromptRequested() { host.showPrompt() }
        function onInfoRequested(title: string, body: string) {
            info.title = title
            info.message = body
            info.open(host.context)
        }
    }

    Component {
        id: promptBody
        AppUpdatePromptBody {}
    }
}
