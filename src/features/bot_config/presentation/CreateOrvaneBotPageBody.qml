pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// The new-bot form: the mode rows, the connection of the chosen mode, the
// profile, the persona, the rows that open the settings subpages, the
// computer summary, the error box and the bottom bar. Every rule is the
// controller's; this lays the form out and passes the user's input on.
Item {
    id: page
    required property CreateOrvaneBotPageController controller
    property string orvaneName: ""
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
        page.sync(nameField, page.view.name)
        page.sync(descriptionField, page.view.description)
        page.sync(personaField, page.view.personaPrompt)
        page.sync(baseUrlField, page.view.baseUrl)
        page.sync(apiKeyField, page.view.apiKey)
        page.sync(directBaseUrlField, page.view.directBaseUrl)
        page.sync(directApiKeyField, page.view.directApiKey)
        page.sync(directModelField, page.view.directModel)
    }
    function sync(field: V2EditorField, value: string): void {
        if (field.text !== value)
            field.setText(value)
    }
    function pop(result: bool): void {
        const nav = OrvaneModals.navigatorOf(page)
        if (nav)
            nav.pop(result)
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
        if (page.locked)
            return
        const nav = OrvaneModals.navigatorOf(page)
        if (nav)
            nav.orvaneRoute(subpage, kind, { controller: page.controller, title: title, kind: kind })
    }
    function openTokenDialog(): void {
        const dialog = page.controller.tokenDialog
        OrvaneModals.showOrvaneDialog(page, {
            title: dialog.title,
            subtitle: "明文令牌仅展示这一次，请立即保存。",
            barrierDismissible: false,
            maxWidth: 480,
            content: tokenContent,
            contentProperties: {
                token: dialog.token,
                localBridge: dialog.localBridge,
                connectCommand: dialog.connectCommand,
                snippet: dialog.snippet,
                snippetButtonLabel: dialog.snippetButtonLabel
            }
        }).then(function (answer) {
            page.controller.tokenDialogClosed()
        })
    }
    function pickModel(): void {
        if (page.view.modelCount === 0) {
            page.controller.fetchModels()
            return
        }
        OrvaneModals.showOrvaneBottomSheet(page, modelPicker, { controller: page.controller,
                                                                selectedModel: page.view.modelSelected ? page.view.modelRowValue : "" })
    }

    Connections {
        target: page.controller
        function onRevisionChanged() { page.syncFields() }
        function onFinished(created: bool) { page.pop(created) }
        function onTokenDialogRequested() { page.openTokenDialog() }
        function onScrollToSection(section: int) {
            const item = page.sectionItem(section)
            if (!item)
                return
            const target = item.mapToItem(form, 0, 0).y - scroller.height * 0.18
            scrollAnimation.to = Math.max(0, Math.min(target, scroller.contentHeight - scroller.height))
            scrollAnimation.restart()
        }
    }
    Component {
        id: subpage
        CreateBotSubpage {}
    }
    Component {
        id: tokenContent
        OneTimeTokenDialogContent {}
    }
    Component {
        id: modelPicker
        ByokModelPickerSheet {}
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
                    tapAction: page.locked ? null : function () { page.controller.selectMode(CreateOrvaneBotPageController.Mode.byok) }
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
                    tapAction: page.locked ? null : function () { page.controller.selectMode(CreateOrvaneBotPageController.Mode.localDirect) }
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
                    tapAction: page.locked ? null : function () { page.controller.selectMode(CreateOrvaneBotPageController.Mode.localBridge) }
                }
                GroupedRow {
                    objectName: "create-mode-token"
                    title: "外部令牌"
                    subtitle: "自有服务通过令牌接入"
                    icon: "share"
                    chevron: false
                    iconColor: page.view.mode === CreateOrvaneBotPageController.Mode.externalToken ? Tokens.palette.accent : Tokens.palette.textSecondary
                    trailingIcon: page.view.mode === CreateOrvaneBotPageController.Mode.externalToken ? "check" : ""
                    tapAction: page.locked ? null : function () { page.controller.selectMode(CreateOrvaneBotPageController.Mode.externalToken) }
                }
            }

            // On-device connection.
            GroupedSection {
                visible: page.view.mode === CreateOrvaneBotPageController.Mode.localDirect
                header: "端侧连接（仅存本机）"
                GroupedRow {
                    objectName: "local-direct-provider-picker-row"
                    title: "协议"
                    icon: "share"
                    value: page.view.directProviderLabel
                    chevron: true
                    tapAction: page.locked ? null : function () { page.pickDirectProvider() }
                }
                Column {
                    width: parent.width
                    padding: 16
                    spacing: 12
                    V2EditorField {
                        id: directBaseUrlField
                        objectName: "local-direct-base-url-input"
                        width: parent.width - 32
                        label: "接口地址"
                        hint: page.view.directBaseUrlHint
                        fieldEnabled: !page.locked
                        onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.directBaseUrl, text) }
                    }
                    V2EditorField {
                        id: directApiKeyField
                        objectName: "local-direct-api-key-input"
                        width: parent.width - 32
                        label: "API Key"
                        hint: page.view.directApiKeyHint
                        obscure: true
                        fieldEnabled: !page.locked
                        onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.directApiKey, text) }
                    }
                    V2EditorField {
                        id: directModelField
                        objectName: "local-direct-model-input"
                        width: parent.width - 32
                        label: "模型名称"
                        hint: page.view.directModelHint
                        fieldEnabled: !page.locked
                        onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.directModel, text) }
                    }
                    Row {
                        spacing: 10
                        V2EditorSoftButton {
                            objectName: "local-direct-fetch-models-btn"
                            width: (form.width - 42) / 2
                            label: page.view.fetchingDirectModels ? "拉取中…" : "拉取模型"
                            icon: "sync"
                            hasAction: !page.locked && !page.view.fetchingDirectModels && page.view.directFetchAvailable
                            onTriggered: page.controller.fetchDirectModels()
                        }
                        V2EditorSoftButton {
                            objectName: "local-direct-pick-model-btn"
                            width: (form.width - 42) / 2
                            label: "选择模型"
                            icon: "checklist"
                            hasAction: !page.locked && !page.view.fetchingDirectModels && page.view.directFetchAvailable
                            onTriggered: page.pickModel()
                        }
                    }
                    BotCreateStatusLine {
                        text: page.view.directModelsMessage
                        good: page.view.directModelsVerified
                    }
                    BotContextWindowSelector {
                        visible: page.view.directNeedsWindow
                        width: parent.width - 32
                        keyPrefix: "local-direct-context-window"
                        enabledFlag: !page.locked
                        status: page.view.directWindowStatus
                        resolved: page.view.directWindowResolved
                        override: page.view.directWindowOverride
                        onChosen: function (tokens) { page.controller.setDirectContextWindowOverride(tokens) }
                    }
                }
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
                        Row {
                            spacing: 14
                            UserAvatar {
                                objectName: "create-bot-avatar"
                                name: page.view.avatarName
                                size: 52
                            }
                            V2EditorSoftButton {
                                objectName: "create-bot-avatar-remove"
                                visible: page.view.avatarPath !== ""
                                label: "移除头像"
                                hasAction: !page.locked
                                onTriggered: page.controller.clearAvatar()
                            }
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
            GroupedSection {
                visible: page.view.mode === CreateOrvaneBotPageController.Mode.byok
                header: "模型连接"
                GroupedRow {
                    objectName: "byok-provider-picker-row"
                    title: "协议"
                    icon: "share"
                    iconColor: Tokens.palette.accent
                    value: page.view.providerLabel
                    chevron: true
                    tapAction: page.locked ? null : function () { page.pickProvider() }
                }
                Column {
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 14
                    bottomPadding: 16
                    spacing: 12
                    V2EditorField {
                        id: baseUrlField
                        objectName: "byok-base-url-input"
                        width: parent.width - 32
                        label: "接口地址"
                        hint: page.view.baseUrlHint
                        maxLength: 500
                        fieldEnabled: !page.locked
                        onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.baseUrl, text) }
                    }
                    V2EditorField {
                        id: apiKeyField
                        objectName: "byok-api-key-input"
                        width: parent.width - 32
                        label: "API Key"
                        hint: page.view.apiKeyHint
                        maxLength: 512
                        obscure: true
                        fieldEnabled: !page.locked
                        onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.apiKey, text) }
                    }
                    Row {
                        spacing: 10
                        V2EditorSoftButton {
                            objectName: "byok-fetch-models-button"
                            width: (form.width - 42) / 2
                            label: page.view.fetchingModels ? "拉取中…" : "拉取模型"
                            icon: "sync"
                            hasAction: !page.locked && !page.view.fetchingModels
                            onTriggered: page.controller.fetchModels()
                        }
                        V2EditorSoftButton {
                            objectName: "byok-test-connection-button"
                            width: (form.width - 42) / 2
                            label: page.view.testingConnection ? "测试中…" : "测试连接"
                            icon: "tethering"
                            tint: page.view.connectionTestOk ? Tokens.palette.success : Tokens.palette.textPrimary
                            hasAction: !page.locked && !page.view.testingConnection && page.view.modelSelected
                            onTriggered: page.controller.testConnection()
                        }
                    }
                    BotCreateStatusLine {
                        objectName: "byok-fetch-status"
                        text: page.view.modelsMessage
                        good: page.view.modelsVerified
                    }
                    BotCreateStatusLine {
                        objectName: "byok-test-status"
                        text: page.view.connectionTestMessage
                        good: page.view.connectionTestOk
                    }
                }
                GroupedRow {
                    objectName: "byok-model-picker-row"
                    title: "模型"
                    icon: "checklist"
                    iconColor: page.view.modelSelected ? Tokens.palette.accent : Tokens.palette.muted
                    value: page.view.modelRowValue
                    chevron: true
                    tapAction: page.locked || page.view.fetchingModels ? null : function () { page.pickModel() }
                }
                BotContextWindowSelector {
                    visible: page.view.connectionNeedsWindow
                    x: 16
                    width: parent.width - 32
                    keyPrefix: "byok-context-window"
                    enabledFlag: !page.locked
                    status: page.view.windowStatus
                    resolved: page.view.windowResolved
                    override: page.view.windowOverride
                    onChosen: function (tokens) { page.controller.setContextWindowOverride(tokens) }
                }
            }

            Item {
                id: personaAnchor
                width: form.width
                height: persona.height
                GroupedSection {
                    id: persona
                    header: "角色人设"
                    // The character card picker opens from here once the card library is on this page.
                    GroupedRow {
                        objectName: "import-character-card-button"
                        title: "从角色卡库导入"
                        icon: "book"
                        iconColor: Tokens.palette.accent
                    }
                    Column {
                        width: parent.width
                        padding: 16
                        spacing: 6
                        V2EditorField {
                            id: personaField
                            objectName: "byok-prompt-input"
                            width: parent.width - 32
                            label: "人设内容"
                            hint: "选填，角色性格与口吻"
                            maxLines: 6
                            minLines: 6
                            maxLength: 32000
                            fieldEnabled: !page.locked
                            onEdited: function (text) { page.controller.setText(CreateOrvaneBotPageController.TextField.personaPrompt, text) }
                        }
                        BotCreateErrorLine { text: page.view.personaError }
                    }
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
                            tapAction: page.locked ? null : function () { page.openSubpage("create-bot-capabilities", "权限与工具") }
                        }
                        GroupedRow {
                            objectName: "create-open-params"
                            visible: page.view.mode !== CreateOrvaneBotPageController.Mode.externalToken
                            title: "推理与上下文"
                            icon: "filter"
                            value: page.view.paramsSummary
                            tapAction: page.locked ? null : function () { page.openSubpage("create-bot-params", "推理与上下文") }
                        }
                        GroupedRow {
                            objectName: "create-open-behavior"
                            visible: page.view.mode !== CreateOrvaneBotPageController.Mode.localDirect
                            title: "唤醒与安全"
                            icon: "eye"
                            value: page.view.behaviorSummary
                            tapAction: page.locked ? null : function () { page.openSubpage("create-bot-behavior", "唤醒与安全") }
                        }
                        GroupedRow {
                            objectName: "create-open-duties"
                            visible: page.view.mode === CreateOrvaneBotPageController.Mode.byok
                                     || page.view.mode === CreateOrvaneBotPageController.Mode.externalToken
                            title: "岚驿职责"
                            icon: "group"
                            value: page.view.dutiesValue
                            tapAction: page.locked ? null : function () { page.openSubpage("create-bot-duties", "岚驿职责") }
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

    function pickProvider(): void {
        OrvaneModals.showVurirePickerSheet(page, page.providerOptions(page.view.providers, "byok-provider-"),
                                           page.currentKey(page.view.providers)).then(function (value) {
            if (value !== undefined && value !== null)
                page.controller.selectProvider(page.indexOfKey(page.view.providers, value))
        })
    }
    function pickDirectProvider(): void {
        OrvaneModals.showVurirePickerSheet(page, page.providerOptions(page.view.directProviders, "local-direct-provider-"),
                                           page.currentKey(page.view.directProviders)).then(function (value) {
            if (value !== undefined && value !== null)
                page.controller.selectDirectProvider(page.indexOfKey(page.view.directProviders, value))
        })
    }
    function providerOptions(rows: var, prefix: string): var {
        const out = []
        for (let i = 0; i < rows.length; ++i)
            out.push({ key: prefix + rows[i].key, value: rows[i].key, label: rows[i].title, description: rows[i].subtitle })
        return out
    }
    function currentKey(rows: var): string {
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].selected)
                return rows[i].key
        return ""
    }
    function indexOfKey(rows: var, key: string): int {
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].key === key)
                return i
        return -1
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: !page.locked
        onBack: page.pop(false)
    }
    V2EditorPrimaryButton {
        objectName: "bot-editor-submit"
        anchors.right: bar.right
        anchors.rightMargin: 14
        anchors.verticalCenter: bar.verticalCenter
        label: page.view.submitLabel
        busyLabel: page.view.submitBusyLabel
        busy: page.view.submitting
        hasAction: page.view.canSubmit
        onTriggered: page.controller.submit()
    }
}
