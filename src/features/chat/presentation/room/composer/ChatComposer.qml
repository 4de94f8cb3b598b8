pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The bottom area of a conversation: the bars above the input (inline
// mention suggestions, the bot command slot, pending images, mention targets,
// the quote) and the input capsule with the tray toggle and the send or mic
// button; only an alert when the user may not write here.
Item {
    id: root
    required property ChatComposerController controller
    // The page's hold-to-talk state (the voice recorder sets it) and the
    // pointer on the mic, in window coordinates.
    property bool recording: false
    property bool micBusy: false
    signal micPointerDown(point at)
    signal micPointerMove(point at)
    signal micPointerUp(point at)
    signal micPointerCancel()
    // The bot command bar of a hall, placed above the pending images.
    property Component commandBar: null
    // The input's tap (the page closes the tray and the sticker panel).
    signal inputTapped()

    readonly property alias input: input
    readonly property int maxLength: 2000
    readonly property int lineCount: root.controller.lineCount(input.text, input.font, capsule.width)

    objectName: "chat-composer"
    implicitHeight: root.controller.blocked ? alert.implicitHeight : stack.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: "消息输入"

    function send() {
        if (root.controller.sendEnabled)
            root.controller.submit()
    }
    // Applies an edit of the controller to the input as typing, so undo sees it.
    function applyEdit(edit: chatComposerEdit) {
        if (!edit.valid)
            return
        input.remove(edit.replaceStart, edit.replaceEnd)
        if (edit.replacement.length > 0)
            input.insert(edit.replaceStart, edit.replacement)
        input.select(edit.selectStart, edit.selectEnd)
        input.forceActiveFocus()
    }
    function noteInput() {
        root.controller.noteInput(input.text, input.selectionStart, input.selectionEnd)
    }

    Connections {
        target: root.controller
        function onTextReplaced(text: string) {
            input.text = text
            input.cursorPosition = input.length
        }
        function onFocusRequested() {
            input.forceActiveFocus()
        }
    }

    OrvaneInlineAlert {
        id: alert
        objectName: "chat-blocked-alert"
        visible: root.controller.blocked
        width: root.width
        title: root.controller.blockedTitle
        message: root.controller.blockedBody
        tone: root.controller.blockedTone === ChatComposerController.BlockedTone.danger ? "danger" : "warning"
        Accessible.name: root.controller.blockedTitle
    }

    Column {
        id: stack
        visible: !root.controller.blocked
        width: root.width
        spacing: 6

        ChatInlineMentionBar {
            width: stack.width
            visible: root.controller.isHall && root.controller.mentionBarShown
            controller: root.controller
            onPicked: function (userId) {
                root.applyEdit(root.controller.applyInlineMention(userId))
            }
        }
        Loader {
            objectName: "chat-command-bar-slot"
            width: stack.width
            // The bar takes no space itself while it has nothing to offer.
            active: root.controller.isHall && !!root.commandBar
            visible: active && status === Loader.Ready
            sourceComponent: root.commandBar
        }
        ChatPendingImagesBar {
            width: stack.width
            visible: root.controller.pendingImageCount > 0
            controller: root.controller
        }
        ChatMentionTargetBar {
            width: stack.width
            visible: root.controller.isHall && root.controller.mentionTargetCount > 0
            controller: root.controller
        }
        ChatQuoteBar {
            width: stack.width
            visible: root.controller.hasQuote
            controller: root.controller
        }
        ChatSelectionToolbar {
            width: stack.width
            visible: input.selectionStart !== input.selectionEnd
            labels: root.controller.markupLabels()
            onPicked: function (label) {
                root.applyEdit(root.controller.wrapSelectionWith(label, input.text, input.selectionStart,
                                                                 input.selectionEnd))
            }
        }

        OrvaneGlass {
            id: capsule
            objectName: "chat-input-capsule"
            width: stack.width
            height: Math.max(52, inputFrame.height + 8)
            radius: 26

            ChatTrayToggle {
                id: toggle
                x: 4
                y: root.lineCount < 2 ? (capsule.height - height) / 2 : capsule.height - height - 4
                open: root.controller.trayOpen
                busy: root.controller.busy
                onClicked: root.controller.toggleTray()
            }

            Flickable {
                id: inputFrame
                x: toggle.x + toggle.width + 4
                width: trailing.x - 4 - x
                y: (capsule.height - height) / 2
                // One line at least, five at most; it scrolls beyond five.
                height: Math.min(input.implicitHeight, Math.ceil(input.font.pixelSize * 1.45 * 5) + 16)
                contentWidth: width
                contentHeight: input.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick

                OrvaneTextArea {
                    id: input
                    objectName: "chat-input"
                    width: inputFrame.width
                    surface: "none"
                    persistentSelection: true
                    font.pixelSize: 16
                    placeholderText: root.controller.hint
                    topPadding: 8
                    bottomPadding: 8
                    leftPadding: 8
                    rightPadding: 8
                    Accessible.name: root.controller.hint
                    Component.onCompleted: {
                        input.text = root.controller.text
                        input.cursorPosition = input.length
                    }
                    onTextChanged: {
                        // Input beyond the limit is cut off.
                        if (input.length > root.maxLength) {
                            input.remove(root.maxLength, input.length)
                            return
                        }
                        root.noteInput()
                    }
                    onSelectionStartChanged: root.noteInput()
                    onSelectionEndChanged: root.noteInput()
                    // Keeps the caret in view once the input scrolls beyond five lines.
                    onCursorRectangleChanged: {
                        if (input.cursorRectangle.y < inputFrame.contentY)
                            inputFrame.contentY = input.cursorRectangle.y
                        else if (input.cursorRectangle.y + input.cursorRectangle.height + 16
                                 > inputFrame.contentY + inputFrame.height)
                            inputFrame.contentY = input.cursorRectangle.y + input.cursorRectangle.height + 16
                                    - inputFrame.height
                    }
                    onPressed: root.inputTapped()
                    // Enter adds a line; Ctrl+Enter (⌘+Enter on macOS) presses the send button.
                    // Tab leaves the input for the next control instead of typing a tab.
                    Keys.onPressed: function (event) {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && (event.modifiers & Qt.ControlModifier)) {
                            event.accepted = true
                            root.send()
                        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            event.accepted = true
                            const next = input.nextItemInFocusChain(event.key === Qt.Key_Tab)
                            if (next)
                                next.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }
                }
            }

            Item {
                id: trailing
                width: 44
                height: 44
                x: capsule.width - width - 4
                y: root.lineCount < 2 ? (capsule.height - height) / 2 : capsule.height - height - 4

                ChatSendButton {
                    anchors.fill: parent
                    visible: root.controller.showSend
                    sendEnabled: root.controller.sendEnabled
                    onClicked: root.send()
                }
                // Where the microphone would be on a device that cannot
                // record: a press there is asking to record, and is told why not.
                TapHandler {
                    id: askToRecord
                    enabled: root.controller.showSend && !root.controller.sendEnabled
                             && !root.controller.micAvailable
                    onPressedChanged: if (askToRecord.pressed) root.controller.askToRecord()
                }
                ChatMicButton {
                    anchors.fill: parent
                    visible: !root.controller.showSend
                    recording: root.recording
                    busy: root.micBusy
                    onPointerDown: function (at) { root.micPointerDown(at) }
                    onPointerMove: function (at) { root.micPointerMove(at) }
                    onPointerUp: function (at) { root.micPointerUp(at) }
                    onPointerCancel: root.micPointerCancel()
                }
            }
        }
    }
}
