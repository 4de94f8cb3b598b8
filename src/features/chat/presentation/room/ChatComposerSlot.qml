import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The bottom bar: the composer of the conversation (or its alert when the
// user may not write here), measured by the page.
Item {
    id: root
    required property ChatPageController controller
    // The room's pickers (the task picker, the mention sheet), when the page has them.
    property ChatRoomActions actions: null

    height: bottomStack.implicitHeight
    Column {
        id: bottomStack
        width: parent.width
        spacing: 0
        // What the hall's bots are doing, just above the composer.
        ChatBotActivityStrip {
            width: parent.width
            visible: root.controller.composer.isHall && implicitHeight > 0
            conversationId: root.controller.composer.conversationId
        }
        // The "+" tray, above the input.
        ChatComposerTray {
            width: parent.width
            open: root.controller.composer.trayOpen
            isHall: root.controller.composer.isHall
            onPicked: function (itemId) { root.runTrayAction(itemId) }
        }
        ChatComposer {
            id: composer
            width: parent.width
            // The multi-select bar takes its place; it keeps its height so
            // that the list does not move under the bar.
            opacity: root.controller.actions.multiSelect ? 0 : 1
            enabled: !root.controller.actions.multiSelect
            controller: root.controller.composer
            onInputTapped: root.controller.inputTapped()
            recording: root.controller.recorder.recording
            micBusy: root.controller.recorder.starting || root.controller.recorder.busy
            onMicPointerDown: function (at) { root.controller.recorder.pointerDown(at) }
            onMicPointerMove: function (at) { root.controller.recorder.pointerMove(at) }
            onMicPointerUp: root.controller.recorder.pointerUp()
            onMicPointerCancel: root.controller.recorder.pointerCancel()
            // Sheets the composer opens (the image source, the send preview) show over it.
            Component.onCompleted: root.controller.composer.view = composer
            commandBar: Component {
                ChatBotCommandBar {
                    conversationId: root.controller.composer.conversationId // qmllint disable unqualified
                    onPicked: function (text) { root.applyBotSlashCommand(text) } // qmllint disable unqualified
                }
            }
        }
    }
    // A picked command replaces the whole input; the caret goes to its end.
    function applyBotSlashCommand(insertText: string) {
        composer.applyEdit(root.controller.composer.replaceAllEdit(insertText))
    }
    // Every entry closes the tray first; an entry of no known key does only that.
    function runTrayAction(itemId: string) {
        root.controller.composer.closeTray()
        if ((itemId === "task" || itemId === "mention" || itemId === "directTask") && root.actions) {
            root.actions.runTrayAction(itemId)
        } else if (itemId === "sticker") {
            root.controller.toggleStickerPanel()
        } else if (itemId === "image") {
            root.controller.composer.addImages()
        } else if (itemId === "file") {
            root.controller.composer.sendFiles()
        }
    }
    Connections {
        target: root.controller
        function onFocusInputRequested() {
            composer.input.forceActiveFocus()
        }
        function onUnfocusInputRequested() {
            composer.input.focus = false
        }
    }
}
