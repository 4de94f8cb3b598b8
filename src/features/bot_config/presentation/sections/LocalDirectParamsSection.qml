pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "推理参数" of an on-device bot: the context window (always shown), the
// reasoning effort, the output limit and the temperature. Stateless; the
// temperature's range is checked when the bot is saved.
GroupedSection {
    id: section
    property bool sectionEnabled: true
    property string windowStatus: ""
    property bool windowResolved: false
    property real windowOverride: 0
    // "off", "low", "high" or "max".
    property string reasoningEffort: "off"
    property real maxOutputTokens: 8192
    property string temperature: ""
    signal windowChosen(real tokens)
    signal effortChosen(string wire)
    signal maxOutputChosen(real tokens)
    signal temperatureEdited(string text)
    header: "推理参数"

    Column {
        width: section.width
        padding: 16
        spacing: 14
        BotContextWindowSelector {
            width: section.width - 32
            keyPrefix: "local-direct-context-window"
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
            choices: BotVocabulary.reasoningChoices("local-direct-reasoning", false)
            onChosen: function (value) { section.effortChosen(value) }
        }
        ChoiceTray {
            width: section.width - 32
            title: "单轮最大输出"
            trayEnabled: section.sectionEnabled
            current: section.maxOutputTokens
            choices: BotVocabulary.maxOutputChoices("local-direct-max-tokens")
            onChosen: function (value) { section.maxOutputChosen(value) }
        }
        SyncedEditorField {
            objectName: "local-direct-temperature-input"
            width: section.width - 32
            label: "采样温度（选填）"
            hint: "0.0 ~ 2.0，留空默认"
            value: section.temperature
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.temperatureEdited(text) }
        }
    }
}
