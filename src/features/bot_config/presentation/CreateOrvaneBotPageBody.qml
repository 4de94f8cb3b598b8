pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig
import Orvane.Identity

// The new-bot form: the mode rows, the connection of the chosen mode, the
// profile, the persona, the rows that open the settings subpages, the
// computer summary, the error box and the bottom bar. Every rule is the
// controller's; this lays the form out and passes the user's input on.
Item {
    id: page
    required property CreateOrvaneBotPageController controller
    property string orvaneName: ""
    // This computer's local host console ("local-host-console"), when the shell has one.
    property Component hostConsolePage: null
    readonly property createBotPageView view: page.controller.view
    readonly property bool locked: page.view.submitting
    objectName: "create-orvane-bot-body"

    Component.onCompleted: {
        page.controller.setOrvaneName(page.orvaneName)
        page.syncFields()
    }

    // Texts the controller changed on its own (a provider's endpoint, an
    // imported persona) reach the fields; typing never makes them differ.
    function syncFields(): void {
        if (nameField.text !== page.view.name)
            nameField.setText(page.view.name)
        if (descriptionField.text !== page.view.description)
            descriptionField.setText(page.view.description)
    }
    function pop(result: bool): void {
        if (OrvaneModals.navigatorOf(page))
            OrvaneModals.navigatorOf(page).popWith(result)
    }
    function sectionItem(section: int): Item {
        switch (section) {
        case CreateOrvaneBotPageController.Section.host: return hostAnchor
        case CreateOrvaneBotPageController.Section.engine: return hostAnchor
        case CreateOrvaneBotPageController.Section.workspace: return hostAnchor
        case CreateOrvaneBotPageController.Section.profile: return profileAnchor
        case CreateOrvaneBotPageController.Section.persona: return personaAnchor
        case CreateOrvaneBotPageController.Section.capabilities: return capabilitiesAnchor
        }
        return null
    }
    function openSubpage(kind: string, title: string): void {
        if (page.locked || !OrvaneModals.navigatorOf(page))
            return
        subpageRoute.name = kind
        subpageTitle.value = title
        subpageKind.value = kind
        subpageRoute.push(page)
    }
    OrvanePush {
        id: subpageRoute
        pageComponent: openables.subpage
        ModalProperty { name: "controller"; value: page.controller }
        ModalProperty { id: subpageTitle; name: "title" }
        ModalProperty { id: subpageKind; name: "kind" }
    }
    function openTokenDialog(): void {
        const dialog = page.controller.tokenDialog
        tokenDialog.title = dialog.title
        tokenValue.value = dialog.token
        tokenBridge.value = dialog.localBridge
        tokenCommand.value = dialog.connectCommand
        tokenSnippet.value = dialog.snippet
        tokenSnippetLabel.value = dialog.snippetButtonLabel
        tokenDialog.open(page)
    }
    OrvaneDialog {
        id: tokenDialog
        subtitle: "明文令牌仅展示这一次，请立即保存。"
        barrierDismissible: false
        maxWidth: 480
        content: openables.tokenContent
        ModalProperty { id: tokenValue; name: "token" }
        ModalProperty { id: tokenBridge; name: "localBridge" }
        ModalProperty { id: tokenCommand; name: "connectCommand" }
        ModalProperty { id: tokenSnippet; name: "snippet" }
        ModalProperty { id: tokenSnippetLabel; name: "snippetButtonLabel" }
        onClosed: page.controller.tokenDialogClosed()
    }
    // The hosts are loaded again once the console closes.
    function openHostConsole(): void {
        if (!OrvaneModals.navigatorOf(page) || !page.hostConsolePage) {
            page.controller.bridge.refreshHosts()
            return
        }
        hostConsoleRoute.push(page)
    }
    OrvanePush {
        id: hostConsoleRoute
        pageComponent: page.hostConsolePage
        name: "local-host-console"
        onClosed: page.controller.bridge.refreshHosts()
    }
    // The picked card fills the persona and, where empty, the profile.
    function importCard(): void {
        if (page.locked)
            return
        cardRequest.open(page)
    }
    OrvaneBottomSheet {
        id: cardRequest
        content: openables.cardPicker
        onDecided: (payload) => page.controller.importCharacterCard(payload)
    }
    function pickModel(): void {
        page.controller.connection.requestModelPicker()
    }
    function openModelPicker(): void {
        var direct = page.view.mode === CreateOrvaneBotPageController.Mode.localDirect
        modelOptions.value = page.controller.connection.pickerOptions()
        modelSelected.value = direct ? StateRules.trimmed(page.view.directModel) : (page.view.modelSelected ? page.view.modelRowValue : "")
        modelRequest.tag = direct
        modelRequest.open(page)
    }
    OrvaneBottomSheet {
        id: modelRequest
        content: openables.modelPicker
        ModalProperty { id: modelOptions; name: "options" }
        ModalProperty { id: modelSelected; name: "selectedModel" }
        onDecided: (id) => {
            if (typeof id !== "string" || id === "")
                return
            if (modelRequest.tag === true)
                page.controller.connection.pickDirectModel(id)
            else
                page.controller.connection.pickModel(id)
        }
    }

    Connections {
        target: page.controller.connection
        function onModelPickerRequested() { page.openModelPicker() }
    }
    Connections {
        target: page.controller
        function onRevisionChanged() { page.syncFields() }
        function onFinished(created: bool) { page.pop(created) }
        function onTokenDialogRequested() { page.openTokenDialog() }
        function onScrollToSection(section: int) {
            var item = page.sectionItem(section)
            if (!item)
                return
            var target = KitRules.topIn(item, form) - scroller.height * 0.18
            scrollAnimation.to = Math.max(0, Math.min(target, scroller.contentHeight - scroller.height))
            scrollAnimation.restart()
        }
    }
    CreateBotPageOpenables { id: openables }
    // The avatar is picked and cropped here and uploaded once the bot exists.
    AvatarPickFlow {
        id: avatarFlow
        title: "上传 Bot 头像"
        onPicked: function (path) { page.controller.setAvatarPath(path) }
    }

    NumberAnimation {
        id: scrollAnimation
        target: scroller
        property: "contentY"
        duration: 260
        easing.type: Easing.OutCubic
    }

    Flickable {
        id: scroller
        objectName: "create-bot-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: form.height + 16 + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: form
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 20

            VurirePageTitle {
                width: form.width
                compact: true
                title: "新建 Bot"
                subtitle: page.view.orvaneName
            }

            GroupedSection {
                header: "接入方式"
                GroupedRow {
                    objectName: "create-mode-byok"
                    visible: page.view.byokSupported
                    title: "云端托管"
                    subtitle: "平台常驻 · 支持多人"
                    icon: "bolt"
                    chevron: false
                    iconColor: page.view.mode === CreateOrvaneBotPageController.Mode.byok ? Tokens.palette.accent : Tokens.palette.textSecondary
                    trailingIcon: page.view.mode === CreateOrvaneBotPageController.Mode.byok ? "check" : ""
                    tappable: !(page.locked)
                    onClicked: page.controller.selectMode(CreateOrvaneBotPageController.Mode.byok)
                }
                GroupedRow {
                    objectName: "create-mode-local-direct"
                    title: "端侧直连"
                    subtitle: page.view.canCreateLocal ? "密钥仅存本机" : "仅单人岚驿可用"
                    icon: "storage"
                    chevron: false
                    iconColor: !page.view.canCreateLocal ? Tokens.palette.textTertiary
                             : page.view.mode === CreateOrvaneBotPageController.Mode.localDirect ? Tokens.palette.success : Tokens.palette.textSecondary
                    trailingIcon: !page.view.canCreateLocal ? "lock-reset"
                                : page.view.mode === CreateOrvaneBotPageController.Mode.localDirect ? "check" : ""
                    tappable: !(page.locked)
                    onClicked: page.controller.selectMode(CreateOrvaneBotPageController.Mode.localDirect)
                }
                GroupedRow {
                    objectName: "create-mode-local-bridge"
                    title: "本地遥控"
                    subtitle: page.view.canCreateLocal ? "遥控电脑工作区" : "仅单人岚驿可用"
                    icon: "terminal"
                    chevron: false
                    iconColor: !page.view.canCreateLocal ? Tokens.palette.textTertiary
                             : page.view.mode === CreateOrvaneBotPageController.Mode.localBridge ? Tokens.palette.success : Tokens.palette.textSecondary
                    trailingIcon: !page.view.canCreateLocal ? "lock-reset"
                                : page.view.mode === CreateOrvaneBotPageController.Mode.localBridge ? "check" : ""
                    tappable: !(page.locked)
                    onClicked: page.controller.selectMode(CreateOrvaneBotPageController.Mode.localBridge)
                }
                GroupedRow {
                    objectName: "create-mode-token"
                    title: "外部令牌"
                    subtitle: "自有服务通过令牌接入"
                    icon: "share"
                    chevron: false
                    iconColor: page.view.mode === CreateOrvaneBotPageController.Mode.externalToken ? Tokens.palette.accent : Tokens.palette.textSecondary
                    trailingIcon: page.view.mode === CreateOrvaneBotPageController.Mode.externalToken ? "check" : ""
                    tappable: !(page.locked)
                    onClicked: page.controller.selectMode(CreateOrvaneBotPageController.Mode.externalToken)
                }
            }

            // On-device connection.
            LocalDirectConnectionSection {
                visible: page.view.mode === CreateOrvaneBotPageController.Mode.localDirect
                width: form.width
                sectionEnabled: !page.locked
                providers: page.controller.directProviderRows
                providerLabel: page.view.directProviderLabel
                baseUrl: page.view.directBaseUrl
                baseUrlHint: page.view.directBaseUrlHint
                apiKey: page.view.directApiKey
                apiKeyHint: page.view.directApiKeyHint
                model: page.view.directModel
                modelHint: page.view.directModelHint
                fetching: page.view.fetchingDirectModels
                fetchMessage: page.view.directModelsMessage
                fetchSucceeded: page.view.directModelsVerified
                showWindowSelector: page.view.directNeedsWindow
                windowStatus: page.view.directWindowStatus
                windowResolved: page.view.directWindowResolved
                windowOverride: page.view.directWindowOverride
                onProviderChosen: function (key) { page.controller.connection.selectDirectProvider(BotVocabulary.indexOfKey(page.controller.directProviderRows, key)) }
                onBaseUrlEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.directBaseUrl, text) }
                onApiKeyEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.directApiKey, text) }
                onModelEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.directModel, text) }
                onFetchRequested: page.controller.connection.fetchDirectModels()
                onPickRequested: page.pickModel()
                onWindowChosen: function (tokens) { page.controller.setDirectContextWindowOverride(tokens) }
            }

            // Local bridge: computer, engine, workspace.
            Item {
                id: hostAnchor
                width: form.width
                height: picker.height
                visible: page.view.mode === CreateOrvaneBotPageController.Mode.localBridge
                BotLocalHostPicker {
                    id: picker
                    width: parent.width
                    controller: page.controller
                    view: page.view
                    enabledFlag: !page.locked
                    onConsoleRequested: page.openHostConsole()
                }
            }

            Item {
                id: profileAnchor
                width: form.width
                height: profile.height
                GroupedSection {
                    id: profile
                    header: "基础资料"
                    Column {
                        width: parent.width
                        padding: 16
                        spacing: 6
                        BotAvatarRow {
                            objectName: "create-bot-avatar"
                            width: parent.width - 32
                            name: page.view.avatarName
                            localImage: page.view.avatarPath
                            hasImage: page.view.avatarPath !== ""
                            busy: page.locked
                            canRemove: page.view.avatarPath !== ""
                            onUploadRequested: {
                                if (!page.locked)
                                    avatarFlow.start()
                            }
                            onRemoveRequested: page.controller.clearAvatar()
                        }
                        V2EditorField {
                            id: nameField
                            objectName: "bot-name-input"
                            width: parent.width - 32
                            label: "名称"
                            hint: "例如：大管家、值班助手"
                            maxLength: 40
                            fieldEnabled: !page.locked
                            onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.name, text) }
                        }
                        BotCreateErrorLine {
                            objectName: "bot-name-error"
                            text: page.view.nameError
                        }
                        Item { width: 1; height: 6 }
                        V2EditorField {
                            id: descriptionField
                            objectName: "bot-desc-input"
                            width: parent.width - 32
                            label: "简介"
                            hint: "选填"
                            maxLines: 2
                            minLines: 1
                            maxLength: 200
                            fieldEnabled: !page.locked
                            onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.description, text) }
                        }
                        BotCreateErrorLine {
                            objectName: "bot-desc-error"
                            text: page.view.descriptionError
                        }
                    }
                }
            }

            // Hosted connection.
            ByokConnectionSection {
                visible: page.view.mode === CreateOrvaneBotPageController.Mode.byok
                width: form.width
                sectionEnabled: !page.locked
                providers: page.controller.providerRows
                providerLabel: page.view.providerLabel
                baseUrl: page.view.baseUrl
                baseUrlHint: page.view.baseUrlHint
                apiKey: page.view.apiKey
                apiKeyHint: page.view.apiKeyHint
                fetching: page.view.fetchingModels
                testing: page.view.testingConnection
                fetchMessage: page.view.modelsMessage
                fetchSucceeded: page.view.modelsVerified
                testMessage: page.view.connectionTestMessage
                testSucceeded: page.view.connectionTestOk
                modelSelected: page.view.modelSelected
                modelRowValue: page.view.modelRowValue
                showWindowSelector: page.view.connectionNeedsWindow
                windowStatus: page.view.windowStatus
                windowResolved: page.view.windowResolved
                windowOverride: page.view.windowOverride
                onProviderChosen: function (key) { page.controller.connection.selectProvider(BotVocabulary.indexOfKey(page.controller.providerRows, key)) }
                onBaseUrlEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.baseUrl, text) }
                onApiKeyEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.apiKey, text) }
                onFetchRequested: page.controller.connection.fetchModels()
                onPickRequested: page.pickModel()
                onTestRequested: page.controller.connection.testConnection()
                onWindowChosen: function (tokens) { page.controller.setContextWindowOverride(tokens) }
            }

            Item {
                id: personaAnchor
                width: form.width
                height: persona.height
                PersonaEditorSection {
                    id: persona
                    width: parent.width
                    sectionEnabled: !page.locked
                    persona: page.view.personaPrompt
                    errorText: page.view.personaError
                    onPersonaEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.personaPrompt, text) }
                    onImportRequested: page.importCard()
                }
            }

            Item {
                id: capabilitiesAnchor
                width: form.width
                height: capabilities.height
                Column {
                    id: capabilities
                    width: parent.width
                    spacing: 6
                    GroupedSection {
                        header: "能力与更多设置"
                        GroupedRow {
                            objectName: "create-open-capabilities"
                            title: "权限与工具"
                            subtitle: page.view.capabilitiesSubtitle
                            icon: "checklist"
                            iconColor: page.view.capabilitiesMissing ? Tokens.palette.danger : Tokens.palette.success
                            value: page.view.capabilitiesValue
                            tappable: !(page.locked)
                            onClicked: page.openSubpage("create-bot-capabilities", "权限与工具")
                        }
                        GroupedRow {
                            objectName: "create-open-params"
                            visible: page.view.mode !== CreateOrvaneBotPageController.Mode.externalToken
                            title: "推理与上下文"
                            icon: "filter"
                            value: page.view.paramsSummary
                            tappable: !(page.locked)
                            onClicked: page.openSubpage("create-bot-params", "推理与上下文")
                        }
                        GroupedRow {
                            objectName: "create-open-behavior"
                            visible: page.view.mode !== CreateOrvaneBotPageController.Mode.localDirect
                            title: "唤醒与安全"
                            icon: "eye"
                            value: page.view.behaviorSummary
                            tappable: !(page.locked)
                            onClicked: page.openSubpage("create-bot-behavior", "唤醒与安全")
                        }
                        GroupedRow {
                            objectName: "create-open-duties"
                            visible: page.view.mode === CreateOrvaneBotPageController.Mode.byok
                                     || page.view.mode === CreateOrvaneBotPageController.Mode.externalToken
                            title: "岚驿职责"
                            icon: "group"
                            value: page.view.dutiesValue
                            tappable: !(page.locked)
                            onClicked: page.openSubpage("create-bot-duties", "岚驿职责")
                        }
                    }
                    BotCreateErrorLine { text: page.view.capabilitiesError }
                }
            }

            PaperCard {
                objectName: "local-bridge-selection-summary"
                visible: page.view.mode === CreateOrvaneBotPageController.Mode.localBridge && page.view.selectionSummary !== ""
                width: form.width
                KitText {
                    width: parent.width
                    text: page.view.selectionSummary
                    elide: Text.ElideRight
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(13.5, 500)
                    Accessible.name: page.view.selectionSummary
                }
            }

            ContinuousRect {
                objectName: "bot-editor-error"
                visible: page.view.error !== ""
                width: form.width
                height: errorText.implicitHeight + 24
                radius: 14
                color: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b,
                               Tokens.isDark ? 0.16 : 0.08)
                borderWidth: 1
                borderColor: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.35)
                KitText {
                    id: errorText
                    x: 14
                    y: 12
                    width: parent.width - 28
                    text: page.view.error
                    wrapMode: Text.Wrap
                    color: Tokens.palette.danger
                    font: Tokens.labelFont(13, 600)
                    Accessible.name: page.view.error
                }
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: !page.locked
        onBack: page.pop(false)

        V2EditorPrimaryButton {
            objectName: "bot-editor-submit"
            label: page.view.submitLabel
            busyLabel: page.view.submitBusyLabel
            busy: page.view.submitting
            hasAction: page.view.canSubmit
            onTriggered: page.controller.submit()
        }
    }
}
