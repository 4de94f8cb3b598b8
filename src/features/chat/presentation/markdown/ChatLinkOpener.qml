import QtQuick
import Orvane.Widgets
import Orvane.Chat

// Opens a link from a chat text: always after a confirmation that shows the
// whole link (its hidden characters written out), and only through the media
// service.
Item {
    id: root
    // The item the confirmation belongs to (its page and window).
    property Item context: root
    // The link the open confirmation asks about.
    property string asking: ""

    function openLink(link: string) {
        if (!handle.controller)
            return
        root.asking = handle.controller.normalize(link)
        linkConfirm.message = handle.controller.readable(root.asking)
        linkConfirm.open(root.context)
    }
    OrvaneConfirm {
        id: linkConfirm
        title: "打开链接"
        confirmLabel: "打开"
        destructive: false
        onDecided: (confirmed) => root.answered(confirmed)
        onDismissed: root.answered(false)
    }
    function answered(ok: bool) {
        if (ok && handle.controller)
            handle.controller.openConfirmed(root.asking)
    }

    ChatLinkHandle { id: handle }
}
