import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The conversation page with one of the room's sheets or pickers open over
// it: openDemo names which.
OrvaneNavigator {
    id: root
    property string conversationId: ""
    // The page's body once built (the sheets open over it through this navigator).
    property ChatPageBody body: null

    ChatPageHandle {
        id: handle
        key: root.conversationId
    }
    initialPage: Component {
        Item {
            Repeater {
                model: handle.controller ? 1 : 0 // qmllint disable unqualified
                delegate: ChatPageBody {
                    id: pageBody
                    width: root.width // qmllint disable unqualified
                    height: root.height // qmllint disable unqualified
                    controller: handle.controller // qmllint disable unqualified
                    Component.onCompleted: root.body = pageBody // qmllint disable unqualified
                }
            }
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
        const body = root.body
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
            pinsWhenLoaded.start()
        else if (name === "settings")
            host.openSettings()
        else if (name === "multiselect")
            actions.enterMultiSelect(text.messageId)
        else if (name === "menu-text" || name === "menu-image") {
            const row = root.rowWith(name === "menu-text" ? ChatRowKinds.Text : ChatRowKinds.Image)
            host.menu.open(row.messageId, row.key, Qt.rect(root.width / 2 - 120, root.height / 2, 240, 60))
        }
    }
    // The pins come in after the messages: the sheet opens once they are there.
    Timer {
        id: pinsWhenLoaded
        interval: 40
        repeat: true
        onTriggered: {
            const body = root.body
            if (!body || handle.controller.actions.pinCount === 0)
                return
            pinsWhenLoaded.stop()
            body.actionsHost.openPins()
        }
    }
}
