pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "模型参数（选填）" of a local bridge bot: a model and a reasoning effort
// that override the computer's engine; blank and "默认" follow the engine.
GroupedSection {
    id: section
    property bool sectionEnabled: true
    property string model: ""
    // "" for the engine's default, else "off", "low", "high" or "max".
    property string reasoningEffort: ""
    signal modelEdited(string text)
    signal effortChosen(string wire)
    header: "模型参数（选填）"

    Column {
        width: section.width
        padding: 16
        spacing: 14
        SyncedEditorField {
            objectName: "local-bridge-model-input"
            width: section.width - 32
            label: "指定模型"
            hint: "留空跟随电脑端引擎默认模型"
            maxLength: 120
            value: section.model
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.modelEdited(text) }
        }
        ChoiceTray {
            width: section.width - 32
            title: "思考强度"
            trayEnabled: section.sectionEnabled
            current: section.reasoningEffort
            choices: BotVocabulary.reasoningChoices("local-bridge-reasoning", true)
            onChosen: function (value) { section.effortChosen(value) }
        }
    }
}
