import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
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
            OrvaneModals.showVurirePickerSheet(page, page.controller.modelPickerOptions(onDevice), current)
                .then(function (id) {
                    if (typeof id !== "string" || id === "")
                        return
                    if (onDevice)
                        page.controller.pickDirectModel(id)
                    else
                        page.controller.pickModel(id)
                })
        }
        // A provider change or a fetch rewrites the endpoint and the model.
        function onRevisionChanged() {
            if (baseField.text !== page.view.baseUrl)
                baseField.setText(page.view.baseUrl)
            if (directBaseField.text !== page.view.directBaseUrl)
                directBaseField.setText(page.view.directBaseUrl)
            if (directModelField.text !== page.view.directModel)
                directModelField.setText(page.view.directModel)
        }
        function onDutySheetRequested() {
            if (page.kind === "duties")
                OrvaneModals.showOrvaneBottomSheet(page, dutySheet, { sheet: page.controller.dutySheet })
        }
    }
    Component {
        id: dutySheet
        BotDutyConfigSheet {}
    }

    readonly property bool direct: page.view.bridgeMode === "LOCAL_DIRECT"
    readonly property string keyPrefix: page.direct ? "local-direct" : "byok"
    // Captured when the subpage opens: the missing-key row stays until it is opened again.
    property bool missingKeyRow: false
    Component.onCompleted: {
        page.hostedSections = page.view.showHostedSections
        page.missingKeyRow = page.view.showMissingKeyRow
        page.botOnline = page.view.botOnline
    }

    function effortItem(key: string, wire: string, label: string): var {
        return {
            key: key,
            label: label,
            selected: page.view.reasoningEffort === wire,
            tapAction: page.editable ? function () {
                if (page.view.bridgeMode === "LOCAL_BRIDGE")
                    page.controller.setLocalReasoningEffort(wire)
                else
                    page.controller.setReasoningEffort(wire)
            } : null
        }
    }
    function tokensItem(tokens: int, label: string): var {
        return {
            key: page.keyPrefix + "-max-tokens-" + tokens,
            label: label,
            selected: page.view.maxOutputTokens === tokens,
            tapAction: page.editable ? function () { page.controller.setMaxOutputTokens(tokens) } : null
        }
    }
    function stepItems(current: int): var {
        const steps = [12, 30, 45, 60].indexOf(current) >= 0 ? [12, 30, 45, 60]
                    : [current, 12, 30, 60].sort(function (a, b) { return a - b })
        const items = []
        for (let i = 0; i < steps.length; ++i) {
            const n = steps[i]
            items.push({
                key: "byok-steps-" + n,
                label: n + " 步",
                selected: n === current,
                tapAction: page.editable ? function () { page.controller.setMaxSteps(n) } : null
            })
        }
        return items
    }
    function chooseWindow(tokens: real) {
        if (page.direct)
            page.controller.setDirectContextWindow(tokens)
        else
            page.controller.setContextWindow(tokens)
    }
    function pickProvider(onDevice: bool) {
        OrvaneModals.showVurirePickerSheet(page, page.controller.providerOptions(onDevice),
                                           onDevice ? page.view.directProvider : page.view.provider)
            .then(function (wire) {
                if (typeof wire !== "string" || wire === "")
                    return
                if (onDevice)
                    page.controller.selectDirectProvider(wire)
                else
                    page.controller.selectProvider(wire)
            })
    }

    V2EditorField {
        visible: page.kind === "persona"
        width: parent ? parent.width : 0
        objectName: "byok-prompt-input"
        label: "人设内容"
        hint: "选填，角色性格与口吻"
        minLines: 16
        maxLines: 18
        maxLength: 32000
        fieldEnabled: page.editable
        Component.onCompleted: setText(page.view.systemPrompt)
        onEdited: function (text) { page.controller.setSystemPrompt(text) }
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
    Column {
        visible: page.kind === "params" && page.view.bridgeMode === "LOCAL_BRIDGE"
        width: parent ? parent.width : 0
        spacing: 20
        GroupedSection {
            width: parent.width
            header: "模型参数（选填）"
            Item {
                width: parent ? parent.width : 0
                implicitHeight: localParams.implicitHeight + 24
                height: implicitHeight
                Column {
                    id: localParams
                    x: 14
                    y: 12
                    width: parent.width - 28
                    spacing: 8
                    V2EditorField {
                        objectName: "local-bridge-model-input"
                        width: parent.width
                        label: "指定模型"
                        hint: "留空跟随电脑端引擎默认模型"
                        maxLength: 120
                        fieldEnabled: page.editable
                        Component.onCompleted: setText(page.view.localModel)
                        onEdited: function (text) { page.controller.setLocalModel(text) }
                    }
                    KitText {
                        topPadding: 6
                        text: "思考强度"
                        font.pixelSize: 13
                        color: Tokens.palette.textTertiary
                        Accessible.name: "思考强度"
                    }
                    VurireSegmentedTray {
                        width: parent.width
                        items: [page.effortItem("local-bridge-reasoning-default", "", "默认"),
                                page.effortItem("local-bridge-reasoning-off", "off", "关闭"),
                                page.effortItem("local-bridge-reasoning-low", "low", "低"),
                                page.effortItem("local-bridge-reasoning-high", "high", "高"),
                                page.effortItem("local-bridge-reasoning-max", "max", "极致")]
                    }
                }
            }
        }
    }
    Column {
        visible: page.kind === "params" && page.view.bridgeMode !== "LOCAL_BRIDGE"
        width: parent ? parent.width : 0
        spacing: 20
        GroupedSection {
            width: parent.width
            header: "推理参数"
            BotSwitchRow {
                visible: !page.direct && page.view.provider === "deepseek"
                objectName: "byok-web-search-switch"
                title: "联网搜索"
                icon: "search"
                checked: page.view.webSearchEnabled
                rowEnabled: page.editable
                onToggled: function (value) { page.controller.setWebSearch(value) }
            }
            Item {
                width: parent ? parent.width : 0
                implicitHeight: params.implicitHeight + 30
                height: implicitHeight
                Column {
                    id: params
                    x: 16
                    y: 14
                    width: parent.width - 32
                    spacing: 8
                    BotContextWindowSelector {
                        visible: page.direct || page.view.selectedModel.trim() !== ""
                        width: parent.width
                        keyPrefix: page.direct ? "local-direct-context-window" : "byok-context-window"
                        enabledFlag: page.editable
                        status: page.direct ? page.view.directWindowStatus : page.view.windowStatus
                        resolved: page.direct ? page.view.directWindowResolved : page.view.windowResolved
                        override: page.direct ? page.view.directContextWindowOverride : page.view.contextWindowOverride
                        onChosen: function (tokens) { page.chooseWindow(tokens) }
                    }
                    KitText {
                        topPadding: 6
                        text: "深度思考"
                        font.pixelSize: 13
                        color: Tokens.palette.textTertiary
                        Accessible.name: "深度思考"
                    }
                    VurireSegmentedTray {
                        width: parent.width
                        items: [page.effortItem(page.keyPrefix + "-reasoning-off", "off", "关闭"),
                                page.effortItem(page.keyPrefix + "-reasoning-low", "low", "低"),
                                page.effortItem(page.keyPrefix + "-reasoning-high", "high", "高"),
                                page.effortItem(page.keyPrefix + "-reasoning-max", "max", "极致")]
                    }
                    KitText {
                        topPadding: 6
                        text: "单轮最大输出"
                        font.pixelSize: 13
                        color: Tokens.palette.textTertiary
                        Accessible.name: "单轮最大输出"
                    }
                    VurireSegmentedTray {
                        width: parent.width
                        items: [page.tokensItem(4096, "4K"), page.tokensItem(8192, "8K"),
                                page.tokensItem(16384, "16K"), page.tokensItem(65536, "64K")]
                    }
                    KitText {
                        visible: !page.direct
                        topPadding: 6
                        text: "单轮最大步数"
                        font.pixelSize: 13
                        color: Tokens.palette.textTertiary
                        Accessible.name: "单轮最大步数"
                    }
                    VurireSegmentedTray {
                        visible: !page.direct
                        width: parent.width
                        items: page.stepItems(page.view.maxSteps)
                    }
                    V2EditorField {
                        visible: page.direct
                        objectName: "local-direct-temperature-input"
                        width: parent.width
                        label: "采样温度（选填）"
                        hint: "0.0 ~ 2.0，留空默认"
                        fieldEnabled: page.editable
                        Component.onCompleted: setText(page.view.directTemperature)
                        onEdited: function (text) { page.controller.setDirectTemperature(text) }
                    }
                }
            }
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
                tapAction: function () { page.controller.toggleManualFallback() }
            }
        }
        GroupedSection {
            visible: page.view.showManualFallback
            width: parent.width
            header: page.botOnline ? "手动接入（已在线）" : "终端手动接入"
            Item {
                width: parent ? parent.width : 0
                implicitHeight: onboarding.implicitHeight + 28
                height: implicitHeight
                Column {
                    id: onboarding
                    x: 16
                    y: 14
                    width: parent.width - 32
                    spacing: 12
                    Rectangle {
                        objectName: "local-bridge-connect-command-box"
                        width: parent.width
                        height: command.implicitHeight + 20
                        radius: 12
                        color: Tokens.palette.fill
                        TextEdit {
                            id: command
                            x: 12
                            y: 10
                            width: parent.width - 24
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            textFormat: TextEdit.PlainText
                            text: page.view.connectCommand
                            font.family: "monospace"
                            font.pixelSize: 12
                            color: Tokens.palette.textPrimary
                            Accessible.name: "连接命令"
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 10
                        V2CopyButton {
                            objectName: "copy-local-connect-command-button"
                            width: page.editable ? (parent.width - 10) / 2 : parent.width
                            label: page.view.connectCopyLabel
                            copiedLabel: "已复制"
                            icon: "terminal"
                            textToCopy: page.view.connectCommand
                        }
                        V2EditorSoftButton {
                            visible: page.editable
                            objectName: "rotate-for-connect-command-button"
                            width: (parent.width - 10) / 2
                            label: "轮换令牌"
                            icon: "lock-reset"
                            onTriggered: page.rotateRequested()
                        }
                    }
                }
            }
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
        GroupedSection {
            width: parent.width
            header: "端侧连接（仅存本机）"
            GroupedRow {
                objectName: "local-direct-provider-picker-row"
                title: "协议"
                icon: "terminal"
                iconColor: Tokens.palette.accent
                value: page.view.directProviderLabel
                tapAction: page.editable ? function () { page.pickProvider(true) } : null
            }
            Item {
                width: parent ? parent.width : 0
                implicitHeight: directFields.implicitHeight + 30
                height: implicitHeight
                Column {
                    id: directFields
                    x: 16
                    y: 14
                    width: parent.width - 32
                    spacing: 12
                    V2EditorField {
                        id: directBaseField
                        objectName: "local-direct-base-url-input"
                        width: parent.width
                        label: "接口地址"
                        hint: page.view.directDefaultBaseUrl
                        maxLength: 500
                        fieldEnabled: page.editable
                        Component.onCompleted: setText(page.view.directBaseUrl)
                        onEdited: function (text) { page.controller.setDirectBaseUrl(text) }
                    }
                    V2EditorField {
                        objectName: "local-direct-api-key-input"
                        width: parent.width
                        label: "API Key"
                        obscure: true
                        maxLength: 512
                        hint: page.view.directKeyMask !== "" ? page.view.directKeyMask + " · 留空不变"
                                                             : page.view.directKeyHint
                        fieldEnabled: page.editable
                        onEdited: function (text) { page.controller.setDirectApiKey(text) }
                    }
                    V2EditorField {
                        id: directModelField
                        objectName: "local-direct-model-input"
                        width: parent.width
                        label: "模型名称"
                        hint: page.view.directDefaultModel
                        maxLength: 200
                        fieldEnabled: page.editable
                        Component.onCompleted: setText(page.view.directModel)
                        onEdited: function (text) { page.controller.setDirectModel(text) }
                    }
                    Row {
                        width: parent.width
                        spacing: 10
                        V2EditorSoftButton {
                            objectName: "local-direct-fetch-models-btn"
                            width: (parent.width - 10) / 2
                            label: page.view.fetchingDirectModels ? "拉取中…" : "拉取模型"
                            icon: "refresh"
                            hasAction: page.editable && !page.view.fetchingDirectModels
                            onTriggered: page.controller.fetchDirectModels()
                        }
                        V2EditorSoftButton {
                            objectName: "local-direct-pick-model-btn"
                            width: (parent.width - 10) / 2
                            label: "选择模型"
                            icon: "search"
                            hasAction: page.editable && !page.view.fetchingDirectModels
                            onTriggered: page.controller.requestDirectModelPicker()
                        }
                    }
                    KitText {
                        visible: page.view.directModelsMessage !== ""
                        objectName: "local-direct-fetch-status"
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: page.view.directModelsMessage
                        font: Tokens.labelFont(12.5, 500)
                        color: page.view.directModelsVerified ? Tokens.palette.success : Tokens.palette.danger
                    }
                    BotContextWindowSelector {
                        visible: !page.view.directWindowResolved
                        width: parent.width
                        keyPrefix: "local-direct-context-window"
                        enabledFlag: page.editable
                        status: page.view.directWindowStatus
                        resolved: page.view.directWindowResolved
                        override: page.view.directContextWindowOverride
                        onChosen: function (tokens) { page.chooseWindow(tokens) }
                    }
                }
            }
        }
    }
    Column {
        visible: page.kind === "model" && !page.direct && page.view.bridgeMode !== "LOCAL_BRIDGE"
        width: parent ? parent.width : 0
        spacing: 20
        GroupedSection {
            width: parent.width
            header: "模型连接"
            GroupedRow {
                objectName: "byok-provider-picker-row"
                title: "协议"
                icon: "terminal"
                iconColor: Tokens.palette.accent
                value: page.view.providerLabel
                tapAction: page.editable ? function () { page.pickProvider(false) } : null
            }
            Item {
                width: parent ? parent.width : 0
                implicitHeight: hostedFields.implicitHeight + 30
                height: implicitHeight
                Column {
                    id: hostedFields
                    x: 16
                    y: 14
                    width: parent.width - 32
                    spacing: 12
                    V2EditorField {
                        id: baseField
                        objectName: "byok-base-url-input"
                        width: parent.width
                        label: "接口地址"
                        hint: page.view.defaultBaseUrl
                        maxLength: 500
                        fieldEnabled: page.editable
                        Component.onCompleted: setText(page.view.baseUrl)
                        onEdited: function (text) { page.controller.setBaseUrl(text) }
                    }
                    V2EditorField {
                        objectName: "byok-api-key-input"
                        width: parent.width
                        label: "API Key"
                        obscure: true
                        maxLength: 512
                        hint: page.view.savedKeyMask !== "" ? page.view.savedKeyMask + " · 留空不变" : page.view.apiKeyHint
                        fieldEnabled: page.editable
                        onEdited: function (text) { page.controller.setApiKey(text) }
                    }
                    Row {
                        width: parent.width
                        spacing: 10
                        V2EditorSoftButton {
                            objectName: "byok-fetch-models-button"
                            width: (parent.width - 10) / 2
                            label: page.view.fetchingModels ? "拉取中…" : "拉取模型"
                            icon: "refresh"
                            hasAction: page.editable && !page.view.fetchingModels
                            onTriggered: page.controller.fetchModels()
                        }
                        V2EditorSoftButton {
                            objectName: "byok-test-connection-button"
                            width: (parent.width - 10) / 2
                            label: page.view.testingConnection ? "测试中…" : "测试连接"
                            icon: "bolt"
                            tint: page.view.connectionTestOk ? Tokens.palette.success : Tokens.palette.textPrimary
                            hasAction: page.editable && !page.view.testingConnection
                                       && page.view.selectedModel.trim() !== ""
                            onTriggered: page.controller.testConnection()
                        }
                    }
                    KitText {
                        visible: page.view.modelsMessage !== ""
                        objectName: "byok-fetch-status"
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: page.view.modelsMessage
                        font: Tokens.labelFont(12.5, 500)
                        color: page.view.modelsVerified ? Tokens.palette.success : Tokens.palette.danger
                    }
                    KitText {
                        visible: page.view.connectionTestMessage !== ""
                        objectName: "byok-test-status"
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: page.view.connectionTestMessage
                        font: Tokens.labelFont(12.5, 500)
                        color: page.view.connectionTestOk ? Tokens.palette.success : Tokens.palette.danger
                    }
                }
            }
            GroupedRow {
                objectName: "byok-model-picker-row"
                title: "模型"
                icon: "storage"
                iconColor: page.view.selectedModel.trim() !== "" ? Tokens.palette.accent : Tokens.palette.textTertiary
                value: page.view.selectedModel.trim() !== "" ? page.view.selectedModel
                     : page.view.modelCount === 0 ? "先拉取模型" : "请选择"
                tapAction: page.editable && !page.view.fetchingModels ? function () { page.controller.requestModelPicker() } : null
            }
            Item {
                visible: page.view.selectedModel.trim() !== "" && !page.view.windowResolved
                width: parent ? parent.width : 0
                implicitHeight: hostedWindow.implicitHeight + 28
                height: visible ? implicitHeight : 0
                BotContextWindowSelector {
                    id: hostedWindow
                    x: 16
                    y: 12
                    width: parent.width - 32
                    keyPrefix: "byok-context-window"
                    enabledFlag: page.editable
                    status: page.view.windowStatus
                    resolved: page.view.windowResolved
                    override: page.view.contextWindowOverride
                    onChosen: function (tokens) { page.chooseWindow(tokens) }
                }
            }
        }
    }
}
