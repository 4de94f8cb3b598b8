pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// One settings subpage of the new-bot form ("create-bot-capabilities",
// "create-bot-params", "create-bot-behavior", "create-bot-duties"). It holds
// nothing: every control reads the form's view and writes through the
// controller, so the subpage redraws with the form.
Item {
    id: subpage
    required property CreateOrvaneBotPageController controller
    property string title: ""
    property string kind: ""
    readonly property createBotPageView view: subpage.controller.view
    readonly property bool locked: subpage.view.submitting
    readonly property int mode: subpage.view.mode
    objectName: subpage.kind

    function close(): void {
        const nav = OrvaneModals.navigatorOf(subpage)
        if (nav)
            nav.pop()
    }
    function effortItems(selected: int, choose: var): var {
        const labels = ["关闭", "低", "高", "极致"]
        const wires = ["off", "low", "high", "max"]
        const out = []
        for (let i = 0; i < 4; ++i) {
            const effort = i
            out.push({ key: wires[i], label: labels[i], selected: selected === i,
                       tapAction: subpage.locked ? null : function () { choose(effort) } })
        }
        return out
    }
    function tokenItems(prefix: string, current: real, choose: var): var {
        const values = [4096, 8192, 16384, 65536]
        const labels = ["4K", "8K", "16K", "64K"]
        const out = []
        for (let i = 0; i < 4; ++i) {
            const v = values[i]
            out.push({ key: prefix + v, label: labels[i], selected: current === v,
                       tapAction: subpage.locked ? null : function () { choose(v) } })
        }
        return out
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.height + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 16

            VurirePageTitle {
                width: content.width
                compact: true
                title: subpage.title
                subtitle: subpage.view.orvaneName
            }

            // Capabilities.
            GroupedSection {
                visible: subpage.kind === "create-bot-capabilities" && subpage.view.showScopes
                header: "能力权限"
                Repeater {
                    model: subpage.view.scopes
                    delegate: GroupedRow {
                        required property createBotRow modelData
                        objectName: "bot-scope-" + modelData.key
                        title: modelData.title
                        subtitle: modelData.subtitle
                        chevron: false
                        icon: modelData.selected ? "check-circle" : "circle"
                        iconColor: !modelData.selected ? Tokens.palette.textTertiary
                                 : modelData.sensitive ? Tokens.palette.danger : Tokens.palette.accent
                        tapAction: modelData.enabled ? function () { subpage.controller.toggleScope(modelData.key) } : null
                    }
                }
            }
            BotCreateErrorLine {
                visible: subpage.kind === "create-bot-capabilities" && text !== ""
                text: subpage.view.scopesError
            }
            GroupedSection {
                visible: subpage.kind === "create-bot-capabilities"
                header: "工具类别（至少选 1 项）"
                Repeater {
                    model: subpage.view.categories
                    delegate: GroupedRow {
                        required property createBotRow modelData
                        objectName: "tool-category-" + modelData.key
                        title: modelData.title
                        subtitle: modelData.subtitle
                        value: modelData.value
                        chevron: false
                        icon: modelData.selected ? "check-circle" : "circle"
                        iconColor: modelData.selected ? Tokens.palette.success
                                 : modelData.enabled ? Tokens.palette.muted
                                                     : Qt.rgba(Tokens.palette.muted.r, Tokens.palette.muted.g, Tokens.palette.muted.b, 0.4)
                        tapAction: function () { subpage.controller.toggleToolCategory(modelData.key) }
                    }
                }
            }
            BotCreateErrorLine {
                visible: subpage.kind === "create-bot-capabilities" && text !== ""
                text: subpage.view.toolCategoryError
            }

            // Parameters, hosted.
            GroupedSection {
                visible: subpage.kind === "create-bot-params" && subpage.mode === CreateOrvaneBotPageController.Mode.byok
                header: "推理参数"
                BotCreateSwitchRow {
                    objectName: "byok-web-search-switch"
                    visible: subpage.view.showWebSearch
                    title: "联网搜索"
                    icon: "globe"
                    on: subpage.view.webSearchEnabled
                    enabledFlag: !subpage.locked
                    onToggled: function (wanted) { subpage.controller.setWebSearchEnabled(wanted) }
                }
                Column {
                    width: parent.width
                    padding: 16
                    spacing: 8
                    BotContextWindowSelector {
                        visible: subpage.view.modelSelected
                        width: parent.width - 32
                        keyPrefix: "byok-context-window"
                        enabledFlag: !subpage.locked
                        status: subpage.view.windowStatus
                        resolved: subpage.view.windowResolved
                        override: subpage.view.windowOverride
                        onChosen: function (tokens) { subpage.controller.setContextWindowOverride(tokens) }
                    }
                    KitText { text: "深度思考"; color: Tokens.palette.muted; font: Tokens.labelFont(13, 500); Accessible.name: "深度思考" }
                    VurireSegmentedTray {
                        width: parent.width - 32
                        items: subpage.effortItems(subpage.view.reasoningEffort,
                                                   function (e) { subpage.controller.setReasoningEffort(e) })
                    }
                    KitText { text: "单轮最大输出"; color: Tokens.palette.muted; font: Tokens.labelFont(13, 500); Accessible.name: "单轮最大输出" }
                    VurireSegmentedTray {
                        width: parent.width - 32
                        items: subpage.tokenItems("byok-max-tokens-", subpage.view.maxOutputTokens,
                                                  function (v) { subpage.controller.setMaxOutputTokens(v) })
                    }
                    KitText { text: "单轮最大步数"; color: Tokens.palette.muted; font: Tokens.labelFont(13, 500); Accessible.name: "单轮最大步数" }
                    VurireSegmentedTray {
                        width: parent.width - 32
                        items: {
                            const out = []
                            const choices = subpage.view.stepChoices
                            for (let i = 0; i < choices.length; ++i) {
                                const n = choices[i]
                                out.push({ key: "byok-steps-" + n, label: n + " 步", selected: subpage.view.maxSteps === n,
                                           tapAction: subpage.locked ? null : function () { subpage.controller.setMaxSteps(n) } })
                            }
                            return out
                        }
                    }
                }
            }

            // Parameters, on-device.
            GroupedSection {
                visible: subpage.kind === "create-bot-params" && subpage.mode === CreateOrvaneBotPageController.Mode.localDirect
                header: "推理参数"
                Column {
                    width: parent.width
                    padding: 16
                    spacing: 8
                    BotContextWindowSelector {
                        width: parent.width - 32
                        keyPrefix: "local-direct-context-window"
                        enabledFlag: !subpage.locked
                        status: subpage.view.directWindowStatus
                        resolved: subpage.view.directWindowResolved
                        override: subpage.view.directWindowOverride
                        onChosen: function (tokens) { subpage.controller.setDirectContextWindowOverride(tokens) }
                    }
                    KitText { text: "深度思考"; color: Tokens.palette.muted; font: Tokens.labelFont(13, 500); Accessible.name: "深度思考" }
                    VurireSegmentedTray {
                        width: parent.width - 32
                        items: subpage.effortItems(subpage.view.directReasoningEffort,
                                                   function (e) { subpage.controller.setDirectReasoningEffort(e) })
                    }
                    KitText { text: "单轮最大输出"; color: Tokens.palette.muted; font: Tokens.labelFont(13, 500); Accessible.name: "单轮最大输出" }
                    VurireSegmentedTray {
                        width: parent.width - 32
                        items: subpage.tokenItems("local-direct-max-tokens-", subpage.view.directMaxOutputTokens,
                                                  function (v) { subpage.controller.setDirectMaxOutputTokens(v) })
                    }
                    V2EditorField {
                        id: temperatureField
                        objectName: "local-direct-temperature-input"
                        width: parent.width - 32
                        label: "采样温度（选填）"
                        hint: "0.0 ~ 2.0，留空默认"
                        fieldEnabled: !subpage.locked
                        Component.onCompleted: temperatureField.setText(subpage.view.directTemperature)
                        onEdited: function (text) { subpage.controller.setText(CreateOrvaneBotPageController.TextField.directTemperature, text) }
                    }
                }
            }

            // Parameters, local bridge.
            GroupedSection {
                visible: subpage.kind === "create-bot-params" && subpage.mode === CreateOrvaneBotPageController.Mode.localBridge
                header: "模型参数（选填）"
                Column {
                    width: parent.width
                    padding: 16
                    spacing: 8
                    V2EditorField {
                        id: localModelField
                        objectName: "local-bridge-model-input"
                        width: parent.width - 32
                        label: "指定模型"
                        hint: "留空跟随电脑端引擎默认模型"
                        maxLength: 120
                        fieldEnabled: !subpage.locked
                        Component.onCompleted: localModelField.setText(subpage.view.localModel)
                        onEdited: function (text) { subpage.controller.setText(CreateOrvaneBotPageController.TextField.localModel, text) }
                    }
                    KitText { text: "思考强度"; color: Tokens.palette.muted; font: Tokens.labelFont(13, 500); Accessible.name: "思考强度" }
                    VurireSegmentedTray {
                        width: parent.width - 32
                        items: {
                            const out = [{ key: "local-bridge-reasoning-default", label: "默认",
                                           selected: subpage.view.localReasoningEffort < 0,
                                           tapAction: subpage.locked ? null : function () { subpage.controller.setLocalReasoningEffort(-1) } }]
                            const efforts = subpage.effortItems(subpage.view.localReasoningEffort,
                                                                function (e) { subpage.controller.setLocalReasoningEffort(e) })
                            for (let i = 0; i < efforts.length; ++i) {
                                efforts[i].key = "local-bridge-reasoning-" + efforts[i].key
                                out.push(efforts[i])
                            }
                            return out
                        }
                    }
                }
            }

            // Behaviour.
            GroupedSection {
                visible: subpage.kind === "create-bot-behavior"
                header: "唤醒与旁听"
                BotCreateSwitchRow {
                    objectName: "byok-trigger-mention"
                    visible: subpage.mode === CreateOrvaneBotPageController.Mode.byok
                    title: "@Bot 或回复唤醒"
                    icon: "alternate-email"
                    on: subpage.view.triggerOnMention
                    enabledFlag: !subpage.locked
                    onToggled: function (wanted) { subpage.controller.setTriggerOnMention(wanted) }
                }
                BotCreateSwitchRow {
                    objectName: "byok-trigger-task"
                    visible: subpage.mode === CreateOrvaneBotPageController.Mode.byok
                    title: "任务指派自动执行"
                    icon: "task"
                    on: subpage.view.triggerOnTaskAssigned
                    enabledFlag: !subpage.locked
                    onToggled: function (wanted) { subpage.controller.setTriggerOnTaskAssigned(wanted) }
                }
                BotCreateSwitchRow {
                    objectName: "bot-overhear-switch"
                    visible: subpage.mode !== CreateOrvaneBotPageController.Mode.localDirect
                    title: "大厅静默旁听"
                    subtitle: "仅索引近期讨论，不主动发言"
                    icon: "hearing"
                    on: subpage.view.overhearEnabled
                    enabledFlag: !subpage.locked
                    onToggled: function (wanted) { subpage.controller.setOverhearEnabled(wanted) }
                }
            }
            GroupedSection {
                visible: subpage.kind === "create-bot-behavior" && subpage.mode === CreateOrvaneBotPageController.Mode.byok
                header: "发言安全"
                BotCreateSwitchRow {
                    objectName: "byok-safety-switch"
                    title: "自定义发言底线"
                    subtitle: "约束 Bot 自身回复内容"
                    icon: "shield"
                    on: subpage.view.safetyCheckEnabled
                    enabledFlag: !subpage.locked
                    onToggled: function (wanted) { subpage.controller.setSafetyCheckEnabled(wanted) }
                }
                Column {
                    visible: subpage.mode === CreateOrvaneBotPageController.Mode.byok && subpage.view.safetyCheckEnabled
                    width: parent.width
                    padding: 16
                    V2EditorField {
                        id: rulesField
                        objectName: "byok-safety-rules-input"
                        width: parent.width - 32
                        label: "底线规则"
                        hint: "例如：不泄露内部报价、不讨论敏感话题"
                        maxLength: 2000
                        maxLines: 6
                        minLines: 3
                        fieldEnabled: !subpage.locked
                        Component.onCompleted: rulesField.setText(subpage.view.safetyRules)
                        onEdited: function (text) { subpage.controller.setText(CreateOrvaneBotPageController.TextField.safetyRules, text) }
                    }
                }
            }

            // Duties.
            GroupedSection {
                visible: subpage.kind === "create-bot-duties"
                header: "岚驿职责"
                Repeater {
                    model: subpage.view.duties
                    delegate: BotCreateSwitchRow {
                        required property createBotRow modelData
                        required property int index
                        objectName: "bot-duty-" + modelData.key
                        title: modelData.title
                        subtitle: modelData.subtitle
                        icon: "gavel"
                        on: modelData.selected
                        enabledFlag: modelData.enabled
                        onToggled: function (wanted) { subpage.controller.toggleDuty(index, wanted) }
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
        onBack: subpage.close()
    }
    V2EditorPrimaryButton {
        anchors.right: bar.right
        anchors.rightMargin: 14
        anchors.verticalCenter: bar.verticalCenter
        label: "完成"
        onTriggered: subpage.close()
    }
}
