import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The bottom bar's place: the composer of the conversation, or the notice
// that it cannot be written to.
Item {
    id: root
    required property ChatPageController controller
    readonly property bool canSend: root.controller.header.canSend

    height: column.height
    Column {
        id: column
        x: 10
        width: parent.width - 20
        spacing: 6
        KitText {
            objectName: "chat-cannot-send"
            visible: !root.canSend
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.controller.header.hall ? "你已被禁言 · 暂时不能在大厅发言。" : "不能再发送消息 · 你们已不是好友，聊天记录仍然保留。"
            font: Tokens.labelFont(12.5, 400)
            color: Tokens.palette.textTertiary
        }
        Row {
            visible: root.canSend
            width: parent.width
            spacing: 8
            OrvaneTextField {
                id: input
                objectName: "chat-input"
                width: parent.width - 8 - send.width
                placeholderText: root.controller.header.hall ? "在大厅说点什么…" : "发消息…"
                text: root.controller.initialDraft
                onTextEdited: root.controller.saveDraft(input.text)
                onPressed: root.controller.inputTapped()
                onAccepted: root.submit()
            }
            CircleIconButton {
                id: send
                objectName: "chat-send"
                anchors.verticalCenter: parent.verticalCenter
                icon: "send"
                label: "发送"
                diameter: 40
                pressAction: function () { root.submit() }
            }
        }
    }
    Connections {
        target: root.controller
        function onFocusInputRequested() {
            input.forceActiveFocus()
        }
        function onUnfocusInputRequested() {
            input.focus = false
        }
    }
    function submit() {
        const room = root.controller.room
        if (!room || input.text.trim().length === 0)
            return
        if (room.sendTextNow(input.text)) {
            input.text = ""
            root.controller.saveDraft("")
        }
    }
}
