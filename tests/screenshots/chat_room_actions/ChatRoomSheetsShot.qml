import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The conversation page with one of the room's sheets or pickers open over
// it: openDemo names which.
Item {
    id: root
    property string conversationId: ""

    ChatPageHandle {
        id: handle
        key: root.conversationId
    }
    Repeater {
        id: bodies
        model: handle.controller ? 1 : 0
        delegate: ChatPageBody {
            width: root.width
            height: root.height
            controller: handle.controller // qmllint disable unqualified
        }
    }

    // The newest row with a bubble, or with the given body kind.
    function rowWith(body: int): chatMessageRow {
        const rows = handle.controller.rows
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.rowAt(i)
            if (row.messageId.length > 0 && row.shape === ChatRowKinds.Bubble && (body < 0 || row.body === body))
                return row
        }
        return rows.rowAt(0)
    }
    function openDemo(name: var) {
        const body = bodies.itemAt(0) as ChatPageBody
        if (!body)
            return
        const host = body.actionsHost
        const actions = handle.controller.actions
        const text = root.rowWith(ChatRowKinds.Text)
        if (name === "forward")
            host.openForward(text.messageId)
        else if (name === "mention")
            host.runTrayAction("mention")
        else if (name === "task")
            host.runTrayAction("task")
        else if (name === "reminder")
            host.openReminder(text.messageId)
        else if (name === "mute")
            host.openMute(text.messageId)
        else if (name === "sticker")
            host.runTrayAction("sticker")
        else if (name === "undo")
            OrvaneSnackbar.showBar(actions.discardedNote(), function () {}, "delete")
        else if (name === "pins")
            host.openPins()
        else if (name === "settings")
            host.openSettings()
        else if (name === "multiselect")
            actions.enterMultiSelect(text.messageId)
        else if (name === "menu-text" || name === "menu-image") {
            const row = root.rowWith(name === "menu-text" ? ChatRowKinds.Text : ChatRowKinds.Image)
            host.menu.open(row.messageId, row.key, Qt.rect(root.width / 2 - 120, root.height / 2, 240, 60))
        }
    }
}
