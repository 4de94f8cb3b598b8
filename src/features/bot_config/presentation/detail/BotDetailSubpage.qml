import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig
import Orvane.CharacterCards

// One subpage of the detail page: its sections read the page's state and
// write every change straight back; closing it saves nothing.
BotSettingsSubpageShell {
    id: page
    required property OrvaneBotDetailController controller
    property string kind: "persona"

    readonly property botDetailPageView view: page.controller.view
    readonly property botDetailFormValue form: page.controller.form
    readonly property botDetailConnectionView connection: page.controller.connection.view
    readonly property botDetailCapabilitiesView capabilities: page.controller.capabilities.view
    readonly property bool editable: !page.controller.saving.busy
    // Captured when the subpage opens.
    property bool hostedSections: false
    property bool botOnline: false
    // The manual set-up's "轮换令牌": the detail page confirms and rotates.
    signal rotateRequested()

    subtitle: page.view.title

    Connections {
        target: page.controller.connection
        function onModelPickerRequested(onDevice: bool, current: string) {
            if (page.kind !== "model")
                return
            modelPicker.items = page.controller.connection.modelPickerOptions(onDevice)
            modelPicker.current = current
            modelPicker.tag = onDevice
            modelPicker.open(page)
        }
    }
    Connections {
        target: page.controller.capabilities
        function onDutySheetRequested() {
            if (page.kind === "duties")
                dutyRequest.open(page)
        }
    }
    VurirePicker {
        id: modelPicker
        onDecided: (id) => {
            if (typeof id !== "string" || id === "")
                return
            if (modelPicker.tag === true)
                page.controller.connection.pickDirectModel(id)
            else
                page.controller.connection.pickModel(id)
        }
    }
    Component {
        id: dutySheet
        BotDutyConfigSheet {}
    }
    OrvaneBottomSheet {
        id: dutyRequest
        content: dutySheet
        ModalProperty { name: "sheet"; value: page.controller.capabilities.dutySheet }
    }

    readonly property bool direct: page.controller.bridgeMode === OrvaneBotDetailController.BridgeMode.localDirect
    readonly property bool localBridge: page.controller.bridgeMode === OrvaneBotDetailController.BridgeMode.localBridge
    // Captured when the subpage opens: the missing-key row stays until it is opened again.
    property bool missingKeyRow: false
    Component.onCompleted: {
        page.hostedSections = page.view.showHostedSections
        page.missingKeyRow = page.view.showMissingKeyRow
        page.botOnline = page.view.botOnline
    }


    PersonaEditorSection {
        visible: page.kind === "persona"
        width: parent ? parent.width : 0
        sectionEnabled: page.editable
        tall: true
        persona: page.form.systemPrompt
        onPersonaEdited: function (text) { page.controller.setText(OrvaneBotDetailController.SystemPrompt, text) }
        onImportRequested: page.importCard()
    }
    // The picked card fills the persona and an empty description; it takes
    // effect when the page saves.
    function importCard(): void {
        if (!page.editable)
            return
        cardRequest.open(page)
    }
    Component {
        id: cardPicker
        CharacterCardPickerSheet {}
    }
    OrvaneBottomSheet {
        id: cardRequest
        content: cardPicker
        onDecided: (payload) => page.controller.importCharacterCard(payload)
    }
    BotBehaviorAndSafetySections {
        visible: page.kind === "behavior"
        width: parent ? parent.width : 0
        sectionsEnabled: page.editable
        localDirect: page.direct
        showHostedSections: page.hostedSections
        wakeOnMention: page.form.triggerOnMention
        runAssignedTasks: page.form.triggerOnTaskAssigned
        overhear: page.form.overhearEnabled
        safetyCheck: page.form.safetyCheckEnabled
        safetyRules: page.form.safetyRules
        onWakeOnMentionToggled: function (value) { page.controller.setFlag(OrvaneBotDetailController.TriggerOnMention, value) }
        onRunAssignedTasksToggled: function (value) { page.controller.setFlag(OrvaneBotDetailController.TriggerOnTaskAssigned, value) }
        onOverhearToggled: function (value) { page.controller.setFlag(OrvaneBotDetailController.Overhear, value) }
        onSafetyCheckToggled: function (value) { page.controller.setFlag(OrvaneBotDetailController.SafetyCheck, value) }
        onSafetyRulesEdited: function (text) { page.controller.setText(OrvaneBotDetailController.SafetyRules, text) }
    }
    BotCapabilitiesContent {
        visible: page.kind === "capabilities"
        width: parent ? parent.width : 0
        contentEnabled: page.editable
        showScopes: !page.direct
        scopes: page.controller.capabilities.offeredScopes()
        selectedScopes: page.capabilities.scopes
        categories: page.controller.capabilities.offeredToolCategories()
        selectedCategories: page.capabilities.toolCategories
        readyCategories: page.capabilities.readyToolCategories
        onScopeToggled: function (scope) { page.controller.capabilities.toggleScope(scope) }
        onCategoryTapped: function (id) { page.controller.capabilities.toggleToolCategory(id) }
    }
    BotDutiesSection {
        visible: page.kind === "duties"
        width: parent ? parent.width : 0
        sectionEnabled: page.editable
        activeDuties: page.capabilities.duties
        subtitles: page.capabilities.dutySubtitles
        onToggle: function (duty, on) { page.controller.capabilities.toggleDuty(duty, on) }
        onConfigure: function (duty) { page.controller.capabilities.configureDuty(duty) }
    }
    // ---- 推理与上下文 ----
    LocalBridgeModelOverrideSection {
        visible: page.kind === "params" && page.localBridge
        width: parent ? parent.width : 0
        sectionEnabled: page.editable
        model: page.form.localModel
        reasoningEffort: page.form.reasoningEffort
        onModelEdited: function (text) { page.controller.setText(OrvaneBotDetailController.LocalModel, text) }
        onEffortChosen: function (wire) { page.controller.setText(OrvaneBotDetailController.LocalReasoningEffort, wire) }
    }
    Column {
        visible: page.kind === "params" && !page.localBridge
        width: parent ? parent.width : 0
        spacing: 20
        LocalDirectParamsSection {
            visible: page.direct
            width: parent.width
            sectionEnabled: page.editable
            windowStatus: page.connection.directWindowStatus
            windowResolved: page.connection.directWindowResolved
            windowOverride: page.form.directContextWindowOverride
            reasoningEffort: page.form.reasoningEffort
            maxOutputTokens: page.form.maxOutputTokens
            temperature: page.form.directTemperature
            onWindowChosen: function (tokens) { page.controller.setNumber(OrvaneBotDetailController.DirectContextWindow, tokens) }
            onEffortChosen: function (wire) { page.controller.setText(OrvaneBotDetailController.ReasoningEffort, wire) }
            onMaxOutputChosen: function (tokens) { page.controller.setNumber(OrvaneBotDetailController.MaxOutputTokens, tokens) }
            onTemperatureEdited: function (text) { page.controller.setText(OrvaneBotDetailController.DirectTemperature, text) }
        }
        ByokParamsSection {
            visible: !page.direct
            width: parent.width
            sectionEnabled: page.editable
            showWebSearch: page.form.provider === "deepseek"
            webSearchEnabled: page.form.webSearchEnabled
            modelSelected: page.connection.modelSelected
            windowStatus: page.connection.windowStatus
            windowResolved: page.connection.windowResolved
            windowOverride: page.form.contextWindowOverride
            reasoningEffort: page.form.reasoningEffort
            maxOutputTokens: page.form.maxOutputTokens
            maxSteps: page.form.maxSteps
            stepChoices: page.form.stepChoices
            onWebSearchToggled: function (on) { page.controller.setFlag(OrvaneBotDetailController.WebSearch, on) }
            onWindowChosen: function (tokens) { page.controller.setNumber(OrvaneBotDetailController.ContextWindow, tokens) }
            onEffortChosen: function (wire) { page.controller.setText(OrvaneBotDetailController.ReasoningEffort, wire) }
            onMaxOutputChosen: function (tokens) { page.controller.setNumber(OrvaneBotDetailController.MaxOutputTokens, tokens) }
            onMaxStepsChosen: function (steps) { page.controller.setNumber(OrvaneBotDetailController.MaxSteps, steps) }
        }
        AutoCompactSection {
            width: parent.width
            sectionEnabled: page.editable
            value: page.form.autoCompactThreshold
            onChanged: function (value) { page.controller.setNumber(OrvaneBotDetailController.AutoCompactThreshold, value) }
        }
    }

    // ---- 模型连接 / 本地遥控绑定 ----
    Column {
        visible: page.kind === "model" && page.localBridge
        width: parent ? parent.width : 0
        spacing: 20
        GroupedSection {
            width: parent.width
            header: "当前绑定"
            GroupedRow {
                title: "本地引擎"
                icon: "terminal"
                iconColor: Tokens.palette.success
                value: page.connection.localEngineLabel
            }
            GroupedRow {
                title: "固定工作区"
                subtitle: page.connection.workspacePath
                icon: "storage"
                iconColor: Tokens.palette.textSecondary
                value: page.connection.workspaceAlias
            }
            GroupedRow {
                objectName: "toggle-local-manual-fallback"
                title: "无头服务器手动配置"
                chevron: false
                trailingIcon: page.form.showManualFallback ? "arrow-up-right" : "chevron-right"
                tappable: true
                onClicked: page.controller.connection.toggleManualFallback()
            }
        }
        LocalBridgeOnboardingSection {
            visible: page.form.showManualFallback
            width: parent.width
            command: page.connection.connectCommand
            hasToken: false
            botOnline: page.botOnline
            canRotate: page.editable
            onRotateRequested: page.rotateRequested()
        }
    }
    Column {
        visible: page.kind === "model" && page.direct
        width: parent ? parent.width : 0
        spacing: 20
        // Captured when the subpage opened: it stays until it is opened again.
        GroupedSection {
            visible: page.missingKeyRow
            width: parent.width
            GroupedRow {
                objectName: "bot-detail-direct-missing-key"
                title: "本机尚未配置密钥"
                subtitle: "密钥仅存当前设备"
                icon: "lock-reset"
                iconColor: Tokens.palette.warning
            }
        }
        LocalDirectConnectionSection {
            width: parent.width
            sectionEnabled: page.editable
            providers: page.connection.directProviders
            providerLabel: page.connection.directProviderLabel
            baseUrl: page.form.directBaseUrl
            baseUrlHint: page.connection.directDefaultBaseUrl
            apiKey: page.form.typedDirectApiKey
            apiKeyHint: page.connection.directKeyMask !== "" ? page.connection.directKeyMask + " · 留空不变" : page.connection.directKeyHint
            model: page.form.directModel
            modelHint: page.connection.directDefaultModel
            fetching: page.connection.fetchingDirectModels
            fetchMessage: page.connection.directModelsMessage
            fetchSucceeded: page.connection.directModelsVerified
            showWindowSelector: !page.connection.directWindowResolved
            windowStatus: page.connection.directWindowStatus
            windowResolved: page.connection.directWindowResolved
            windowOverride: page.form.directContextWindowOverride
            onProviderChosen: function (key) { page.controller.connection.selectDirectProvider(key) }
            onBaseUrlEdited: function (text) { page.controller.setText(OrvaneBotDetailController.DirectBaseUrl, text) }
            onApiKeyEdited: function (text) { page.controller.setText(OrvaneBotDetailController.DirectApiKey, text) }
            onModelEdited: function (text) { page.controller.setText(OrvaneBotDetailController.DirectModel, text) }
            onFetchRequested: page.controller.connection.fetchDirectModels()
            onPickRequested: page.controller.connection.requestDirectModelPicker()
            onWindowChosen: function (tokens) { page.controller.setNumber(OrvaneBotDetailController.DirectContextWindow, tokens) }
        }
    }
    ByokConnectionSection {
        visible: page.kind === "model" && !page.direct && !page.localBridge
        width: parent ? parent.width : 0
        sectionEnabled: page.editable
        providers: page.connection.providers
        providerLabel: page.connection.providerLabel
        baseUrl: page.form.baseUrl
        baseUrlHint: page.connection.defaultBaseUrl
        apiKey: page.form.typedApiKey
        apiKeyHint: page.connection.savedKeyMask !== "" ? page.connection.savedKeyMask + " · 留空不变" : page.connection.apiKeyHint
        fetching: page.connection.fetchingModels
        testing: page.connection.testingConnection
        fetchMessage: page.connection.modelsMessage
        fetchSucceeded: page.connection.modelsVerified
        testMessage: page.connection.connectionTestMessage
        testSucceeded: page.connection.connectionTestOk
        modelSelected: page.connection.modelSelected
        modelRowValue: page.connection.modelRowValue
        showWindowSelector: page.connection.showHostedWindowSelector
        windowStatus: page.connection.windowStatus
        windowResolved: page.connection.windowResolved
        windowOverride: page.form.contextWindowOverride
        onProviderChosen: function (key) { page.controller.connection.selectProvider(key) }
        onBaseUrlEdited: function (text) { page.controller.setText(OrvaneBotDetailController.BaseUrl, text) }
        onApiKeyEdited: function (text) { page.controller.setText(OrvaneBotDetailController.ApiKey, text) }
        onFetchRequested: page.controller.connection.fetchModels()
        onPickRequested: page.controller.connection.requestModelPicker()
        onTestRequested: page.controller.connection.testConnection()
        onWindowChosen: function (tokens) { page.controller.setNumber(OrvaneBotDetailController.ContextWindow, tokens) }
    }
}
