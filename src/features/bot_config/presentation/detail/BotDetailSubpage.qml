import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// One subpage of the detail page: its sections read the page's state and
// write every change straight back; closing it saves nothing.
BotSettingsSubpageShell {
    id: page
    required property OrvaneBotDetailController controller
    property string kind: "persona"

    readonly property botDetailPageView view: page.controller.view
    readonly property bool editable: !page.controller.saving.busy
    // Captured when the subpage opens.
    property bool hostedSections: false
    property bool botOnline: false
    // The manual set-up's "轮换令牌": the detail page confirms and rotates.
    signal rotateRequested()

    subtitle: page.view.title

    Connections {
        target: page.controller
        function onModelPickerRequested(onDevice: bool, current: string) {
            if (page.kind !== "model")
                return
            modelPicker.items = page.controller.modelPickerOptions(onDevice)
            modelPicker.current = current
            modelPicker.tag = onDevice
            modelPicker.open(page)
        }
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
                page.controller.pickDirectModel(id)
            else
                page.controller.pickModel(id)
        }
    }
    Component {
        id: dutySheet
        BotDutyConfigSheet {}
    }
    OrvaneBottomSheet {
        id: dutyRequest
        content: dutySheet
        ModalProperty { name: "sheet"; value: page.controller.dutySheet }
    }

    readonly property bool direct: page.view.bridgeMode === "LOCAL_DIRECT"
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
        persona: page.view.systemPrompt
        onPersonaEdited: function (text) { page.controller.setSystemPrompt(text) }
        onImportRequested: page.importCard()
    }
    // The picked card fills the persona and an empty description; it takes
    // effect when the page saves.
    function importCard(): void {
        if (!page.editable)
            return
        cardRows.value = page.controller.characterCardRows()
        cardRequest.open(page)
    }
    Component {
        id: cardPicker
        CharacterCardPickerSheet {}
    }
    OrvaneBottomSheet {
        id: cardRequest
        content: cardPicker
        ModalProperty { id: cardRows; name: "cards" }
        onDecided: (key) => {
            if (typeof key === "string" && key !== "")
                page.controller.importCharacterCard(parseInt(key))
        }
    }
    BotBehaviorAndSafetySections {
        visible: page.kind === "behavior"
        width: parent ? parent.width : 0
        sectionsEnabled: page.editable
        bridgeMode: page.view.bridgeMode
        showHostedSections: page.hostedSections
        wakeOnMention: page.view.triggerOnMention
        runAssignedTasks: page.view.triggerOnTaskAssigned
        overhear: page.view.overhearEnabled
        safetyCheck: page.view.safetyCheckEnabled
        safetyRules: page.view.safetyRules
        onWakeOnMentionToggled: function (value) { page.controller.setTriggerOnMention(value) }
        onRunAssignedTasksToggled: function (value) { page.controller.setTriggerOnTaskAssigned(value) }
        onOverhearToggled: function (value) { page.controller.setOverhear(value) }
        onSafetyCheckToggled: function (value) { page.controller.setSafetyCheck(value) }
        onSafetyRulesEdited: function (text) { page.controller.setSafetyRules(text) }
    }
    BotCapabilitiesContent {
        visible: page.kind === "capabilities"
        width: parent ? parent.width : 0
        contentEnabled: page.editable
        showScopes: page.view.bridgeMode !== "LOCAL_DIRECT"
        scopes: page.controller.offeredScopes()
        selectedScopes: page.view.scopes
        categories: page.controller.offeredToolCategories()
        selectedCategories: page.view.toolCategories
        readyCategories: page.view.readyToolCategories
        onScopeToggled: function (scope) { page.controller.toggleScope(scope) }
        onCategoryTapped: function (id) { page.controller.toggleToolCategory(id) }
    }
    BotDutiesSection {
        visible: page.kind === "duties"
        width: parent ? parent.width : 0
        sectionEnabled: page.editable
        activeDuties: page.view.duties
        subtitles: page.view.dutySubtitles
        onToggle: function (duty, on) { page.controller.toggleDuty(duty, on) }
        onConfigure: function (duty) { page.controller.configureDuty(duty) }
    }
    // ---- 推理与上下文 ----
    LocalBridgeModelOverrideSection {
        visible: page.kind === "params" && page.view.bridgeMode === "LOCAL_BRIDGE"
        width: parent ? parent.width : 0
        sectionEnabled: page.editable
        model: page.view.localModel
        reasoningEffort: page.view.reasoningEffort
        onModelEdited: function (text) { page.controller.setLocalModel(text) }
        onEffortChosen: function (wire) { page.controller.setLocalReasoningEffort(wire) }
    }
    Column {
        visible: page.kind === "params" && page.view.bridgeMode !== "LOCAL_BRIDGE"
        width: parent ? parent.width : 0
        spacing: 20
        LocalDirectParamsSection {
            visible: page.direct
            width: parent.width
            sectionEnabled: page.editable
            windowStatus: page.view.directWindowStatus
            windowResolved: page.view.directWindowResolved
            windowOverride: page.view.directContextWindowOverride
            reasoningEffort: page.view.reasoningEffort
            maxOutputTokens: page.view.maxOutputTokens
            temperature: page.view.directTemperature
            onWindowChosen: function (tokens) { page.controller.setDirectContextWindow(tokens) }
            onEffortChosen: function (wire) { page.controller.setReasoningEffort(wire) }
            onMaxOutputChosen: function (tokens) { page.controller.setMaxOutputTokens(tokens) }
            onTemperatureEdited: function (text) { page.controller.setDirectTemperature(text) }
        }
        ByokParamsSection {
            visible: !page.direct
            width: parent.width
            sectionEnabled: page.editable
            showWebSearch: page.view.provider === "deepseek"
            webSearchEnabled: page.view.webSearchEnabled
            modelSelected: page.view.modelSelected
            windowStatus: page.view.windowStatus
            windowResolved: page.view.windowResolved
            windowOverride: page.view.contextWindowOverride
            reasoningEffort: page.view.reasoningEffort
            maxOutputTokens: page.view.maxOutputTokens
            maxSteps: page.view.maxSteps
            stepChoices: page.view.stepChoices
            onWebSearchToggled: function (on) { page.controller.setWebSearch(on) }
            onWindowChosen: function (tokens) { page.controller.setContextWindow(tokens) }
            onEffortChosen: function (wire) { page.controller.setReasoningEffort(wire) }
            onMaxOutputChosen: function (tokens) { page.controller.setMaxOutputTokens(tokens) }
            onMaxStepsChosen: function (steps) { page.controller.setMaxSteps(steps) }
        }
        AutoCompactSection {
            width: parent.width
            sectionEnabled: page.editable
            value: page.view.autoCompactThreshold
            onChanged: function (value) { page.controller.setAutoCompactThreshold(value) }
        }
    }

    // ---- 模型连接 / 本地遥控绑定 ----
    Column {
        visible: page.kind === "model" && page.view.bridgeMode === "LOCAL_BRIDGE"
        width: parent ? parent.width : 0
        spacing: 20
        GroupedSection {
            width: parent.width
            header: "当前绑定"
            GroupedRow {
                title: "本地引擎"
                icon: "terminal"
                iconColor: Tokens.palette.success
                value: page.view.localEngineLabel
            }
            GroupedRow {
                title: "固定工作区"
                subtitle: page.view.workspacePath
                icon: "storage"
                iconColor: Tokens.palette.textSecondary
                value: page.view.workspaceAlias
            }
            GroupedRow {
                objectName: "toggle-local-manual-fallback"
                title: "无头服务器手动配置"
                chevron: false
                trailingIcon: page.view.showManualFallback ? "arrow-up-right" : "chevron-right"
                tappable: true
                onClicked: page.controller.toggleManualFallback()
            }
        }
        LocalBridgeOnboardingSection {
            visible: page.view.showManualFallback
            width: parent.width
            command: page.view.connectCommand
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
            providers: page.view.directProviders
            providerLabel: page.view.directProviderLabel
            baseUrl: page.view.directBaseUrl
            baseUrlHint: page.view.directDefaultBaseUrl
            apiKey: page.view.typedDirectApiKey
            apiKeyHint: page.view.directKeyMask !== "" ? page.view.directKeyMask + " · 留空不变" : page.view.directKeyHint
            model: page.view.directModel
            modelHint: page.view.directDefaultModel
            fetching: page.view.fetchingDirectModels
            fetchMessage: page.view.directModelsMessage
            fetchSucceeded: page.view.directModelsVerified
            showWindowSelector: !page.view.directWindowResolved
            windowStatus: page.view.directWindowStatus
            windowResolved: page.view.directWindowResolved
            windowOverride: page.view.directContextWindowOverride
            onProviderChosen: function (key) { page.controller.selectDirectProvider(key) }
            onBaseUrlEdited: function (text) { page.controller.setDirectBaseUrl(text) }
            onApiKeyEdited: function (text) { page.controller.setDirectApiKey(text) }
            onModelEdited: function (text) { page.controller.setDirectModel(text) }
            onFetchRequested: page.controller.fetchDirectModels()
            onPickRequested: page.controller.requestDirectModelPicker()
            onWindowChosen: function (tokens) { page.controller.setDirectContextWindow(tokens) }
        }
    }
    ByokConnectionSection {
        visible: page.kind === "model" && !page.direct && page.view.bridgeMode !== "LOCAL_BRIDGE"
        width: parent ? parent.width : 0
        sectionEnabled: page.editable
        providers: page.view.providers
        providerLabel: page.view.providerLabel
        baseUrl: page.view.baseUrl
        baseUrlHint: page.view.defaultBaseUrl
        apiKey: page.view.typedApiKey
        apiKeyHint: page.view.savedKeyMask !== "" ? page.view.savedKeyMask + " · 留空不变" : page.view.apiKeyHint
        fetching: page.view.fetchingModels
        testing: page.view.testingConnection
        fetchMessage: page.view.modelsMessage
        fetchSucceeded: page.view.modelsVerified
        testMessage: page.view.connectionTestMessage
        testSucceeded: page.view.connectionTestOk
        modelSelected: page.view.modelSelected
        modelRowValue: page.view.modelRowValue
        showWindowSelector: page.view.showHostedWindowSelector
        windowStatus: page.view.windowStatus
        windowResolved: page.view.windowResolved
        windowOverride: page.view.contextWindowOverride
        onProviderChosen: function (key) { page.controller.selectProvider(key) }
        onBaseUrlEdited: function (text) { page.controller.setBaseUrl(text) }
        onApiKeyEdited: function (text) { page.controller.setApiKey(text) }
        onFetchRequested: page.controller.fetchModels()
        onPickRequested: page.controller.requestModelPicker()
        onTestRequested: page.controller.testConnection()
        onWindowChosen: function (tokens) { page.controller.setContextWindow(tokens) }
    }
}
