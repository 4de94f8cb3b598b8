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
        const promise = OrvaneModals.showOrvaneDialog(host.context, {
                title: c.promptTitle,
                subtitle: c.promptSubtitle,
                content: promptBody,
                barrierDismissible: !c.mandatory,
                maxWidth: 460
            })
        if (!promise) {
            c.promptClosed()
            return
        }
        promise.then(function () { c.promptClosed() })
    }

    Connections {
        target: handle.controller
        function onPromptRequested() { host.showPrompt() }
        function onInfoRequested(title: string, body: string) {
            OrvaneModals.showOrvaneDialog(host.context, {
                title: title,
                message: body,
                buttons: [{ label: "好的", value: true, variant: "ink" }]
            })
        }
    }

    Component {
        id: promptBody
        AppUpdatePromptBody {}
    }
}
