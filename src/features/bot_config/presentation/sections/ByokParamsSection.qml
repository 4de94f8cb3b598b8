pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "推理参数" of a hosted bot: web search (DeepSeek only), the context window
// (once a model is chosen), reasoning effort, output limit and step limit.
GroupedSection {
    id: section
    property bool sectionEnabled: true
    property bool showWebSearch: false
    property bool webSearchEnabled: false
    property bool modelSelected: false
    property string windowStatus: ""
    property bool windowResolved: false
    property real windowOverride: 0
    // "off", "low", "high" or "max".
    property string reasoningEffort: "off"
    property real maxOutputTokens: 8192
    property real maxSteps: 30
    // The step counts offered, ascending.
    property var stepChoices: []
    signal webSearchToggled(bool on)
    signal windowChosen(real tokens)
    signal effortChosen(string wire)
    signal maxOutputChosen(real tokens)
    signal maxStepsChosen(real steps)
    header: "推理参数"

    BotCreateSwitchRow {
        objectName: "byok-web-search-switch"
        visible: section.showWebSearch
        title: "联网搜索"
        icon: "search"
        on: section.webSearchEnabled
        enabledFlag: section.sectionEnabled
        onToggled: function (wanted) { section.webSearchToggled(wanted) }
    }
    Column {
        width: section.width
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 16
        spacing: 14
        BotContextWindowSelector {
            visible: section.modelSelected
            width: section.width - 32
            keyPrefix: "byok-context-window"
            enabledFlag: section.sectionEnabled
            status: section.windowStatus
            resolved: section.windowResolved
            override: section.windowOverride
            onChosen: function (tokens) { section.windowChosen(tokens) }
        }
        ChoiceTray {
            width: section.width - 32
            title: "深度思考"
            trayEnabled: section.sectionEnabled
            current: section.reasoningEffort
            choices: BotVocabulary.reasoningChoices("byok-reasoning", false)
            onChosen: function (value) { section.effortChosen(value) }
        }
        ChoiceTray {
            width: section.width - 32
            title: "单轮最大输出"
            trayEnabled: section.sectionEnabled
            current: section.maxOutputTokens
            choices: BotVocabulary.maxOutputChoices("byok-max-tokens")
            onChosen: function (value) { section.maxOutputChosen(value) }
        }
        ChoiceTray {
            width: section.width - 32
            title: "单轮最大步数"
            trayEnabled: section.sectionEnabled
            current: section.maxSteps
            choices: BotVocabulary.stepChoices("byok-steps", section.stepChoices)
            onChosen: function (value) { section.maxStepsChosen(value) }
        }
    }
}
