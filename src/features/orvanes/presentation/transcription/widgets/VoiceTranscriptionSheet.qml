pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The transcription sheet: on or off, the service protocol, its base URL,
// model and API key, then 保存配置 and 移除配置. The key field starts empty
// (the stored key is never read back) and its text goes only to save().
VurireSheet {
    id: sheet
    objectName: "orvane-voice-transcription-sheet"
    property VoiceTranscriptionController controller: null

    title: "语音转写"
    maxHeightFactor: 0.8

    Connections {
        target: sheet.controller
        function onSheetFinished() {
            if (sheet.route)
                sheet.route.close(true)
        }
    }

    function askRemove() {
        if (!sheet.controller)
            return
        removeDialog.open(sheet)
    }
    OrvaneDialog {
        id: removeDialog
        title: "移除语音转写配置"
        subtitle: "将清除转写密钥，已缓存文字不受影响。"
        maxWidth: 420
        message: "确定移除当前岚驿的语音转写配置？"
        ModalEntry { label: "取消"; value: false; variant: "quiet" }
        ModalEntry { label: "确认移除"; value: true; variant: "inkDanger" }
        onConfirmed: {
            if (sheet.controller)
                sheet.controller.remove()
        }
    }

    body: Component {
        Flickable {
            id: scroller
            readonly property bool inputs: sheet.controller ? sheet.controller.inputsEnabled : false
            implicitHeight: form.implicitHeight + 4 + 18
            contentHeight: implicitHeight
            contentWidth: width
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: form
                x: 16
                y: 4
                width: scroller.width - 32
                spacing: 12

                KitText {
                    visible: sheet.controller ? !sheet.controller.supported : false
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "服务端暂不支持保存转写密钥。"
                    color: Tokens.palette.danger
                    font.pixelSize: 13
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }

                GroupedSection {
                    width: parent.width
                    Accessible.role: Accessible.Grouping
                    Accessible.name: "语音转写配置"
                    HubSwitchRow {
                        id: enabledRow
                        objectName: "orvane-asr-enabled-switch"
                        title: "启用岚驿语音转写"
                        icon: "play"
                        iconColor: enabledRow.checked ? Tokens.palette.success : Tokens.palette.textTertiary
                        checked: sheet.controller ? sheet.controller.enabled : true
                        inert: !scroller.inputs
                        onTapped: if (sheet.controller) sheet.controller.setEnabled(!enabledRow.checked)
                    }
                    Column {
                        width: parent ? parent.width : 0
                        padding: 14
                        spacing: 12

                        KitText {
                            text: "转写服务协议"
                            color: Tokens.palette.textSecondary
                            font.pixelSize: 13
                            font.weight: Font.Medium
                        }
                        VurireSegmentedTray {
                            width: parent.width - 28
                            enabled: scroller.inputs
                            items: sheet.controller ? sheet.controller.providerItems : []
                            onActivated: (index, value) => {
                                if (sheet.controller)
                                    sheet.controller.selectProvider(value)
                            }
                        }
                        OrvaneFormField {
                            id: baseUrlField
                            objectName: "orvane-asr-base-url"
                            width: parent.width - 28
                            label: "接口地址"
                            hint: sheet.controller ? sheet.controller.baseUrlHint : ""
                            maxLength: 500
                            enabled: scroller.inputs
                            input.inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            text: sheet.controller ? sheet.controller.baseUrl : ""
                            input.onTextEdited: if (sheet.controller) sheet.controller.setBaseUrl(baseUrlField.text)
                        }
                        OrvaneFormField {
                            id: modelField
                            objectName: "orvane-asr-model"
                            visible: sheet.controller ? sheet.controller.showModel : false
                            width: parent.width - 28
                            label: "模型名称"
                            hint: "whisper-1"
                            maxLength: 120
                            enabled: scroller.inputs
                            input.inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            text: sheet.controller ? sheet.controller.model : ""
                            input.onTextEdited: if (sheet.controller) sheet.controller.setModel(modelField.text)
                        }
                        Item {
                            width: parent.width - 28
                            height: keyField.height
                            OrvaneFormField {
                                id: keyField
                                objectName: "orvane-asr-api-key"
                                property bool obscure: true
                                width: parent.width
                                label: "API Key"
                                hint: sheet.controller ? sheet.controller.keyHint : ""
                                maxLength: 512
                                enabled: scroller.inputs
                                input.echoMode: keyField.obscure ? TextInput.Password : TextInput.Normal
                                input.passwordCharacter: "•"
                                input.inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                                        | Qt.ImhNoAutoUppercase
                                input.rightPadding: 36
                            }
                            TactileIconButton {
                                objectName: "orvane-asr-api-key-visibility"
                                anchors.right: parent.right
                                anchors.rightMargin: 6
                                y: keyField.height - 46 + 7
                                size: 32
                                icon: keyField.obscure ? "eye-off" : "eye"
                                label: keyField.obscure ? "显示" : "隐藏"
                                onClicked: keyField.obscure = !keyField.obscure
                            }
                        }
                    }
                }

                KitText {
                    objectName: "orvane-asr-offline-hint"
                    visible: sheet.controller ? !sheet.controller.online : false
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "当前离线，联网后可保存或移除。"
                    color: Tokens.palette.danger
                    font.pixelSize: 13
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                KitText {
                    objectName: "orvane-asr-error"
                    visible: text !== ""
                    width: parent.width
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    text: sheet.controller ? sheet.controller.sheetError : ""
                    color: Tokens.palette.danger
                    font.pixelSize: 13
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                OrvaneButton {
                    objectName: "orvane-asr-save-button"
                    width: parent.width
                    height: 48
                    text: "保存配置"
                    busy: sheet.controller ? sheet.controller.saving : false
                    busyLabel: "保存中…"
                    enabled: sheet.controller && sheet.controller.canSave
                    onClicked: sheet.controller.save(keyField.text)
                }
                OrvaneButton {
                    objectName: "orvane-asr-delete-button"
                    visible: sheet.controller ? sheet.controller.configured : false
                    width: parent.width
                    height: 44
                    variant: "ghost"
                    text: "移除配置"
                    enabled: sheet.controller && sheet.controller.canRemove
                    onClicked: sheet.askRemove()
                }
            }
        }
    }
}
