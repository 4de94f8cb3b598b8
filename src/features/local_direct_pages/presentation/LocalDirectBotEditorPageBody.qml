pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig
import Orvane.CharacterCards
import Orvane.LocalDirectPages

// What the standalone bot editor shows of its controller: the basics with
// the avatar presets, the model connection and the persona; the error line;
// the delete row while editing.
Item {
    id: root
    required property LocalDirectBotEditorController controller

    function close(result: var): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).popWith(result)
    }
    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function pickProvider(): void {
        if (root.controller.saving)
            return
        providerPicker.items = root.controller.providerOptions
        providerPicker.current = root.controller.providerWire
        providerPicker.open(root)
    }
    VurirePicker {
        id: providerPicker
        onDecided: (answer) => {
            if (typeof answer === "string" && answer !== root.controller.providerWire) {
                KitRules.haptic("selection")
                root.controller.selectProvider(answer)
            }
        }
    }
    // A card picked from the library fills the persona (and an empty name).
    function importCard(): void {
        if (root.controller.saving)
            return
        cardRequest.open(root)
    }
    OrvaneBottomSheet {
        id: cardRequest
        content: cardPicker
        onDecided: (payload) => root.controller.importCharacterCard(payload)
    }
    function confirmDelete(): void {
        if (root.controller.saving)
            return
        deleteDialog.open(root)
    }
    OrvaneDialog {
        id: deleteDialog
        title: "删除端侧 Bot？"
        subtitle: "将同步删除本机对话记录，不可恢复。"
        maxWidth: 420
        ModalEntry { label: "取消"; value: false; variant: "quiet" }
        ModalEntry { label: "删除"; value: true; variant: "inkDanger" }
        onConfirmed: root.controller.remove()
    }

    Connections {
        target: root.controller
        function onCloseRequested(result: var) { root.close(result) }
        function onBaseUrlChanged() {
            if (baseUrlField.text !== root.controller.baseUrl)
                baseUrlField.setText(root.controller.baseUrl)
        }
        function onModelChanged() {
            if (modelField.text !== root.controller.model)
                modelField.setText(root.controller.model)
        }
        function onNameChanged() {
            if (nameField.text !== root.controller.name)
                nameField.setText(root.controller.name)
        }
        function onPersonaChanged() {
            if (personaField.text !== root.controller.persona)
                personaField.setText(root.controller.persona)
        }
    }
    Component.onCompleted: {
        nameField.setText(root.controller.name)
        baseUrlField.setText(root.controller.baseUrl)
        keyField.setText(root.controller.apiKey)
        modelField.setText(root.controller.model)
        personaField.setText(root.controller.persona)
    }

    Flickable {
        id: scroller
        objectName: "local-direct-editor-scroll"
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
            spacing: 14

            VurirePageTitle {
                width: parent.width
                compact: true
                title: root.controller.title
                Accessible.name: root.controller.title
            }

            GroupedSection {
                width: parent.width
                header: "基础信息"
                Column {
                    width: parent.width
                    padding: 14
                    spacing: 12
                    V2EditorField {
                        id: nameField
                        objectName: "local-direct-name"
                        width: parent.width - 28
                        label: "名称"
                        hint: "例如：私人助理 / 写作搭档"
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.name = text
                    }
                    Flow {
                        width: parent.width - 28
                        spacing: 10
                        Repeater {
                            model: root.controller.avatarPresets
                            delegate: Pressable {
                                id: preset
                                required property string modelData
                                objectName: "local-direct-avatar-" + preset.modelData
                                width: 36
                                height: 36
                                shape: "circle"
                                label: preset.modelData
                                Accessible.name: preset.modelData
                                onClicked: {
                                    KitRules.haptic("selection")
                                    root.controller.selectAvatar(preset.modelData)
                                }
                                RoundRect {
                                    anchors.fill: parent
                                    radius: width / 2
                                    color: "transparent"
                                    border.width: 2
                                    border.color: root.controller.avatarPreset === preset.modelData
                                                  ? Tokens.palette.accent : "transparent"
                                }
                                UserAvatar {
                                    anchors.centerIn: parent
                                    size: 30
                                    name: root.controller.avatarName
                                    spec: preset.modelData
                                }
                            }
                        }
                    }
                }
            }

            GroupedSection {
                width: parent.width
                header: "模型配置"
                GroupedRow {
                    objectName: "local-direct-editor-provider-row"
                    title: "协议"
                    value: root.controller.providerLabel
                    Accessible.name: "协议"
                    tappable: !(root.controller.saving)
                    onClicked: root.pickProvider()
                }
                Column {
                    width: parent.width
                    padding: 14
                    spacing: 12
                    V2EditorField {
                        id: baseUrlField
                        objectName: "local-direct-base-url"
                        width: parent.width - 28
                        label: "接口地址"
                        hint: root.controller.baseUrlHint
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.baseUrl = text
                    }
                    V2EditorField {
                        id: keyField
                        objectName: "local-direct-api-key"
                        width: parent.width - 28
                        label: "API Key"
                        hint: root.controller.keyHint
                        obscure: true
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.apiKey = text
                    }
                    V2EditorField {
                        id: modelField
                        objectName: "local-direct-model"
                        width: parent.width - 28
                        label: "模型名称"
                        hint: root.controller.modelHint
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.model = text
                    }
                }
                GroupedRow {
                    objectName: "local-direct-reasoning-row"
                    title: "深度思考模式"
                    subtitle: "开启后启用深度推理能力"
                    Accessible.name: "深度思考模式"
                    tappable: true
                    onClicked: root.controller.toggleReasoning()
                    chevron: false
                    // The switch is drawn over the row's end.
                    LocalMiniSwitch {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        value: root.controller.reasoningEnabled
                        active: !root.controller.saving
                    }
                }
            }

            GroupedSection {
                width: parent.width
                header: "角色人设"
                GroupedRow {
                    objectName: "local-direct-import-card-row"
                    title: "从角色卡库导入"
                    subtitle: "一键填入角色卡人设"
                    Accessible.name: "从角色卡库导入"
                    tappable: !(root.controller.saving)
                    onClicked: root.importCard()
                }
                Column {
                    width: parent.width
                    padding: 14
                    spacing: 12
                    V2EditorField {
                        id: personaField
                        objectName: "local-direct-persona"
                        width: parent.width - 28
                        label: "人设提示词"
                        hint: "选填，定义角色风格与任务偏好"
                        minLines: 3
                        maxLines: 6
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.persona = text
                    }
                }
            }

            Text {
                objectName: "local-direct-editor-error"
                visible: root.controller.errorText !== ""
                width: parent.width
                text: root.controller.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.danger
                font.pixelSize: 13
                Accessible.role: Accessible.AlertMessage
                Accessible.name: root.controller.errorText
            }

            GroupedSection {
                visible: root.controller.editing
                width: parent.width
                GroupedRow {
                    objectName: "local-direct-bot-delete"
                    title: "删除此端侧 Bot"
                    icon: "trash"
                    destructive: true
                    Accessible.name: "删除此端侧 Bot"
                    tappable: !(root.controller.saving || root.controller.deleting.busy)
                    onClicked: root.confirmDelete()
                }
            }
        }
    }

    Component {
        id: cardPicker
        CharacterCardPickerSheet {}
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: !root.controller.saving
        onBack: root.goBack()

        V2EditorPrimaryButton {
            objectName: "local-direct-bot-save"
            label: "保存"
            busyLabel: "保存中…"
            busy: root.controller.saving
            onTriggered: root.controller.save()
        }
    }
}
