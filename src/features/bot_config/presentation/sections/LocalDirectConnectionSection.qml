pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "端侧连接（仅存本机）": provider, endpoint, key and model of a bot whose
// model key stays on this device. It holds nothing: the owning page passes
// every value in and decides what each signal does; the key is never shown.
GroupedSection {
    id: section
    property bool sectionEnabled: true
    // Rows with key (wire id), title, subtitle and selected.
    property var providers: []
    property string providerLabel: ""
    property string baseUrl: ""
    property string baseUrlHint: ""
    property string apiKey: ""
    property string apiKeyHint: ""
    property string model: ""
    property string modelHint: ""
    property bool fetching: false
    property string fetchMessage: ""
    property bool fetchSucceeded: false
    property bool showWindowSelector: false
    property string windowStatus: ""
    property bool windowResolved: false
    property real windowOverride: 0
    signal providerChosen(string key)
    signal baseUrlEdited(string text)
    signal apiKeyEdited(string text)
    signal modelEdited(string text)
    signal fetchRequested()
    signal pickRequested()
    signal windowChosen(real tokens)
    header: "端侧连接（仅存本机）"

    ProviderPickerRow {
        objectName: "local-direct-provider-picker-row"
        rowEnabled: section.sectionEnabled
        providers: section.providers
        keyPrefix: "local-direct-provider-"
        value: section.providerLabel
        onProviderChosen: function (key) { section.providerChosen(key) }
    }
    Column {
        width: section.width
        padding: 16
        spacing: 12
        SyncedEditorField {
            objectName: "local-direct-base-url-input"
            width: section.width - 32
            label: "接口地址"
            hint: section.baseUrlHint
            value: section.baseUrl
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.baseUrlEdited(text) }
        }
        ApiKeyField {
            fieldName: "local-direct-api-key-input"
            width: section.width - 32
            hint: section.apiKeyHint
            keyText: section.apiKey
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.apiKeyEdited(text) }
        }
        SyncedEditorField {
            objectName: "local-direct-model-input"
            width: section.width - 32
            label: "模型名称"
            hint: section.modelHint
            value: section.model
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.modelEdited(text) }
        }
        Row {
            spacing: 10
            V2EditorSoftButton {
                objectName: "local-direct-fetch-models-btn"
                width: (section.width - 42) / 2
                label: section.fetching ? "拉取中…" : "拉取模型"
                icon: "refresh"
                hasAction: section.sectionEnabled && !section.fetching
                onTriggered: section.fetchRequested()
            }
            V2EditorSoftButton {
                objectName: "local-direct-pick-model-btn"
                width: (section.width - 42) / 2
                label: "选择模型"
                icon: "checklist"
                hasAction: section.sectionEnabled && !section.fetching
                onTriggered: section.pickRequested()
            }
        }
        BotCreateStatusLine {
            objectName: "local-direct-models-status"
            width: section.width - 32
            text: section.fetchMessage
            good: section.fetchSucceeded
        }
        BotContextWindowSelector {
            visible: section.showWindowSelector
            width: section.width - 32
            keyPrefix: "local-direct-context-window"
            enabledFlag: section.sectionEnabled
            status: section.windowStatus
            resolved: section.windowResolved
            override: section.windowOverride
            onChosen: function (tokens) { section.windowChosen(tokens) }
        }
    }
}
