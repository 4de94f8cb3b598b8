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
    Component.onCompleted: page.hostedSections = page.view.showHostedSections

    subtitle: page.view.title

    function effortItem(wire: string, label: string): var {
        return {
            key: "effort-" + wire,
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
    }
    Column {
        visible: page.kind === "params"
        width: parent ? parent.width : 0
        spacing: 20
        GroupedSection {
            width: parent.width
            visible: page.view.bridgeMode === "LOCAL_BRIDGE"
            header: "模型参数（选填）"
            Item {
                width: parent ? parent.width : 0
                implicitHeight: localModel.implicitHeight + 24
                height: implicitHeight
                V2EditorField {
                    id: localModel
                    x: 14
                    y: 12
                    width: parent.width - 28
                    objectName: "local-bridge-model-input"
                    label: "指定模型"
                    hint: "留空跟随电脑端引擎默认模型"
                    maxLength: 120
                    fieldEnabled: page.editable
                    Component.onCompleted: setText(page.view.localModel)
                    onEdited: function (text) { page.controller.setLocalModel(text) }
                }
            }
        }
        GroupedSection {
            width: parent.width
            header: page.view.bridgeMode === "LOCAL_BRIDGE" ? "思考强度" : "深度思考"
            Item {
                width: parent ? parent.width : 0
                height: 58
                VurireSegmentedTray {
                    x: 14
                    y: 8
                    width: parent.width - 28
                    items: page.view.bridgeMode === "LOCAL_BRIDGE"
                           ? [page.effortItem("", "默认"), page.effortItem("off", "关闭"), page.effortItem("low", "低"),
                              page.effortItem("high", "高"), page.effortItem("max", "极致")]
                           : [page.effortItem("off", "关闭"), page.effortItem("low", "低"),
                              page.effortItem("high", "高"), page.effortItem("max", "极致")]
                }
            }
        }
        AutoCompactSection {
            visible: page.view.bridgeMode !== "LOCAL_BRIDGE"
            width: parent.width
            sectionEnabled: page.editable
            value: page.view.autoCompactThreshold
            onChanged: function (value) { page.controller.setAutoCompactThreshold(value) }
        }
    }
    Column {
        visible: page.kind === "model"
        width: parent ? parent.width : 0
        spacing: 20
        GroupedSection {
            visible: page.view.bridgeMode === "LOCAL_BRIDGE"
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
            visible: page.view.bridgeMode !== "LOCAL_BRIDGE"
            width: parent.width
            header: "模型连接"
            GroupedRow {
                title: "模型"
                icon: "terminal"
                iconColor: Tokens.palette.accent
                value: page.view.modelSummary
            }
            GroupedRow {
                visible: page.view.bridgeMode !== "LOCAL_DIRECT"
                title: "接口地址"
                subtitle: page.view.baseUrl
                icon: "arrow-up-right"
                iconColor: Tokens.palette.textSecondary
            }
        }
    }
}
