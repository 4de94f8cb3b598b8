import QtQuick
import Orvane.Widgets
import Orvane.Chat

// Opens a link from a chat text: always after a confirmation that shows the
// whole link, and only through the media service.
Item {
    id: root
    // The item the confirmation belongs to (its page and window).
    property Item context: root

    function openLink(link: string) {
        const controller = handle.controller
        if (!controller)
            return
        const target = controller.normalize(link)
        OrvaneModals.showOrvaneConfirm(root.context, {
            title: "打开链接",
            message: target,
            confirmLabel: "打开",
            destructive: false
        }).then(function (ok) {
            if (ok === true && handle.controller)
                handle.controller.openConfirmed(target)
        })
    }

    ChatLinkHandle { id: handle }
}
