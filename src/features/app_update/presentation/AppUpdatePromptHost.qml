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
    // (Read through the handle each time: Qt 6.4's compiled code reads a
    // property of an object held in a local from the wrong address.)
    function showPrompt() {
        if (!handle.controller)
            return
        prompt.title = handle.controller.promptTitle
        prompt.subtitle = handle.controller.promptSubtitle
        prompt.barrierDismissible = !handle.controller.mandatory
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
