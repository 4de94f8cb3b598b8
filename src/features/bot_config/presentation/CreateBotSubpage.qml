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
        if (OrvaneModals.navigatorOf(subpage))
            OrvaneModals.navigatorOf(subpage).pop()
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
                    model: subpage.controller.scopeRows
                    delegate: GroupedRow {
                        id: scopeRow
                        required property createBotRow row
                        objectName: "bot-scope-" + scopeRow.row.key
                        title: scopeRow.row.title
                        subtitle: scopeRow.row.subtitle
                        chevron: false
                        icon: scopeRow.row.selected ? "check-circle" : "circle"
                        iconColor: !scopeRow.row.selected ? Tokens.palette.textTertiary
                                 : scopeRow.row.sensitive ? Tokens.palette.danger : Tokens.palette.accent
                        tappable: scopeRow.row.enabled
                        onClicked: subpage.controller.toggleScope(scopeRow.row.key)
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
                    model: subpage.controller.categoryRows
                    delegate: GroupedRow {
                        id: categoryRow
                        required property createBotRow row
                        objectName: "tool-category-" + categoryRow.row.key
                        title: categoryRow.row.title
                        subtitle: categoryRow.row.subtitle
                        value: categoryRow.row.value
                        chevron: false
                        icon: categoryRow.row.selected ? "check-circle" : "circle"
                        iconColor: categoryRow.row.selected ? Tokens.palette.success
                                 : categoryRow.row.enabled ? Tokens.palette.muted
                                                     : Qt.rgba(Tokens.palette.muted.r, Tokens.palette.muted.g, Tokens.palette.muted.b, 0.4)
                        tappable: true
                        onClicked: subpage.controller.toggleToolCategory(categoryRow.row.key)
                    }
                }
            }
            BotCreateErrorLine {
                visible: subpage.kind === "create-bot-capabilities" && text !== ""
                text: subpage.view.toolCategoryError
            }

            // Parameters, by the mode the form had when the subpage opened.
            ByokParamsSection {
                visible: subpage.kind === "create-bot-params" && subpage.mode === CreateOrvaneBotPageController.Mode.byok
                width: content.width
                sectionEnabled: !subpage.locked
                showWebSearch: subpage.view.showWebSearch
                webSearchEnabled: subpage.view.webSearchEnabled
                modelSelected: subpage.view.modelSelected
                windowStatus: subpage.view.windowStatus
                windowResolved: subpage.view.windowResolved
                windowOverride: subpage.view.windowOverride
                reasoningEffort: subpage.view.reasoningEffort
                maxOutputTokens: subpage.view.maxOutputTokens
                maxSteps: subpage.view.maxSteps
                stepChoices: subpage.view.stepChoices
                onWebSearchToggled: function (on) { subpage.controller.setWebSearchEnabled(on) }
                onWindowChosen: function (tokens) { subpage.controller.setContextWindowOverride(tokens) }
                onEffortChosen: function (wire) { subpage.controller.setReasoningEffort(wire) }
                onMaxOutputChosen: function (tokens) { subpage.controller.setMaxOutputTokens(tokens) }
                onMaxStepsChosen: function (steps) { subpage.controller.setMaxSteps(steps) }
            }
            LocalDirectParamsSection {
                visible: subpage.kind === "create-bot-params" && subpage.mode === CreateOrvaneBotPageController.Mode.localDirect
                width: content.width
                sectionEnabled: !subpage.locked
                windowStatus: subpage.view.directWindowStatus
                windowResolved: subpage.view.directWindowResolved
                windowOverride: subpage.view.directWindowOverride
                reasoningEffort: subpage.view.directReasoningEffort
                maxOutputTokens: subpage.view.directMaxOutputTokens
                temperature: subpage.view.directTemperature
                onWindowChosen: function (tokens) { subpage.controller.setDirectContextWindowOverride(tokens) }
                onEffortChosen: function (wire) { subpage.controller.setDirectReasoningEffort(wire) }
                onMaxOutputChosen: function (tokens) { subpage.controller.setDirectMaxOutputTokens(tokens) }
                onTemperatureEdited: function (text) { subpage.controller.setText(CreateOrvaneBotPageController.TextField.directTemperature, text) }
            }
            LocalBridgeModelOverrideSection {
                visible: subpage.kind === "create-bot-params" && subpage.mode === CreateOrvaneBotPageController.Mode.localBridge
                width: content.width
                sectionEnabled: !subpage.locked
                model: subpage.view.localModel
                reasoningEffort: subpage.view.localReasoningEffort
                onModelEdited: function (text) { subpage.controller.setText(CreateOrvaneBotPageController.TextField.localModel, text) }
                onEffortChosen: function (wire) { subpage.controller.setLocalReasoningEffort(wire) }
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
                    model: subpage.controller.dutyRows
                    delegate: BotCreateSwitchRow {
                        id: dutyRow
                        required property createBotRow row
                        required property int index
                        objectName: "bot-duty-" + dutyRow.row.key
                        title: dutyRow.row.title
                        subtitle: dutyRow.row.subtitle
                        icon: "gavel"
                        on: dutyRow.row.selected
                        enabledFlag: dutyRow.row.enabled
                        onToggled: function (wanted) { subpage.controller.toggleDuty(dutyRow.index, wanted) }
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

        V2EditorPrimaryButton {
            label: "完成"
            onTriggered: subpage.close()
        }
    }
}
