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
            choices: [
                { key: "local-direct-reasoning-off", label: "关闭", value: "off" },
                { key: "local-direct-reasoning-low", label: "低", value: "low" },
                { key: "local-direct-reasoning-high", label: "高", value: "high" },
                { key: "local-direct-reasoning-max", label: "极致", value: "max" }
            ]
            onChosen: function (value) { section.effortChosen(value) }
        }
        ChoiceTray {
            width: section.width - 32
            title: "单轮最大输出"
            trayEnabled: section.sectionEnabled
            current: section.maxOutputTokens
            choices: [
                { key: "local-direct-max-tokens-4096", label: "4K", value: 4096 },
                { key: "local-direct-max-tokens-8192", label: "8K", value: 8192 },
                { key: "local-direct-max-tokens-16384", label: "16K", value: 16384 },
                { key: "local-direct-max-tokens-65536", label: "64K", value: 65536 }
            ]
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
