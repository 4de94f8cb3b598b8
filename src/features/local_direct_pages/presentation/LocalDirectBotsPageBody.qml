pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets
import Orvane.Editor
import Orvane.LocalDirectPages

// What the standalone bots page shows of its controller.
Item {
    id: root
    required property LocalDirectBotsPageController controller

    function openChat(botId: string): void {
        if (!OrvaneModals.navigatorOf(root))
            return
        chatRoute.name = "local-direct-chat-" + botId
        chatBot.value = botId
        chatRoute.push(root)
    }
    OrvanePush {
        id: chatRoute
        pageComponent: chatPage
        ModalProperty { id: chatBot; name: "botId" }
    }
    function openEditor(): void {
        if (OrvaneModals.navigatorOf(root))
            editorRoute.push(root)
    }
    OrvanePush {
        id: editorRoute
        pageComponent: editorPage
        name: "local-direct-bot-create"
        ModalProperty { name: "botId"; value: "" }
    }
    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }

    Flickable {
        id: scroller
        objectName: "local-direct-bots-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 16 + 28
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "端侧 Bot"
                subtitle: "仅本机保存，直连模型"
                Accessible.name: "端侧 Bot"
            }
            Item { width: 1; height: 16 }

            V2LoadingList {
                visible: root.controller.mode === LocalDirectBotsPageController.Loading
                width: parent.width
                itemCount: 3
                minCardHeight: 64
            }
            OrvaneErrorView {
                objectName: "local-direct-bots-error"
                visible: root.controller.mode === LocalDirectBotsPageController.Failed
                width: parent.width
                message: root.controller.errorInfo.message
                code: root.controller.errorInfo.code
                requestId: root.controller.errorInfo.requestId
                onRetry: root.controller.reload()
            }
            OrvaneEmptyState {
                objectName: "local-direct-bots-empty"
                visible: root.controller.mode === LocalDirectBotsPageController.Empty
                width: parent.width
                height: 240
                title: "还没有端侧 Bot"
                body: "填写 API Key 即可在本机私聊。"
            }
            V2EditorPrimaryButton {
                objectName: "local-direct-bot-empty-create-btn"
                visible: root.controller.mode === LocalDirectBotsPageController.Empty
                anchors.horizontalCenter: parent.horizontalCenter
                label: "新建端侧 Bot"
                busyLabel: "处理中…"
                onTriggered: root.openEditor()
            }
            GroupedSection {
                objectName: "local-direct-bots-section"
                visible: root.controller.mode === LocalDirectBotsPageController.Listed
                width: parent.width
                header: root.controller.sectionTitle
                Repeater {
                    model: root.controller.rows
                    delegate: LocalBotRow {
                        id: botRow
                        required property localDirectBotRow row
                        objectName: "local-direct-bot-row-" + botRow.row.botId
                        name: botRow.row.name
                        avatarSpec: botRow.row.avatarPreset
                        subtitle: botRow.row.subtitle
                        tappable: true
                        onClicked: root.openChat(botRow.row.botId)
                    }
                }
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: true
        onBack: root.goBack()

        V2EditorPrimaryButton {
            objectName: "local-direct-bot-create-btn"
            label: "新建端侧 Bot"
            busyLabel: "处理中…"
            onTriggered: root.openEditor()
        }
    }

    Component {
        id: chatPage
        LocalDirectChatPage {}
    }
    Component {
        id: editorPage
        LocalDirectBotEditorPage {}
    }
}
