pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "模型连接" of a hosted bot: provider, endpoint, key (with paste), the
// fetch and test buttons with their status lines, the model row and, while
// the chosen model's window does not resolve, the context-window selector.
// Stateless: the owning page passes every value in and acts on the signals.
GroupedSection {
    id: section
    property bool sectionEnabled: true
    // Rows with key (wire value), title, subtitle and selected.
    property var providers: []
    property string providerLabel: ""
    property string baseUrl: ""
    property string baseUrlHint: ""
    property string apiKey: ""
    property string apiKeyHint: ""
    property bool fetching: false
    property bool testing: false
    property string fetchMessage: ""
    property bool fetchSucceeded: false
    property string testMessage: ""
    property bool testSucceeded: false
    property bool modelSelected: false
    property string modelRowValue: ""
    property bool showWindowSelector: false
    property string windowStatus: ""
    property bool windowResolved: false
    property real windowOverride: 0
    signal providerChosen(string key)
    signal baseUrlEdited(string text)
    signal apiKeyEdited(string text)
    signal fetchRequested()
    signal pickRequested()
    signal testRequested()
    signal windowChosen(real tokens)
    header: "模型连接"

    ProviderPickerRow {
        objectName: "byok-provider-picker-row"
        rowEnabled: section.sectionEnabled
        providers: section.providers
        keyPrefix: "byok-provider-"
        value: section.providerLabel
        onProviderChosen: function (key) { section.providerChosen(key) }
    }
    Column {
        width: section.width
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 16
        spacing: 12
        SyncedEditorField {
            objectName: "byok-base-url-input"
            width: section.width - 32
            label: "接口地址"
            hint: section.baseUrlHint
            maxLength: 500
            value: section.baseUrl
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.baseUrlEdited(text) }
        }
        ApiKeyField {
            fieldName: "byok-api-key-input"
            width: section.width - 32
            hint: section.apiKeyHint
            keyText: section.apiKey
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.apiKeyEdited(text) }
        }
        Row {
            spacing: 10
            V2EditorSoftButton {
                objectName: "byok-fetch-models-button"
                width: (section.width - 42) / 2
                label: section.fetching ? "拉取中…" : "拉取模型"
                icon: "refresh"
                hasAction: section.sectionEnabled && !section.fetching
                onTriggered: section.fetchRequested()
            }
            V2EditorSoftButton {
                objectName: "byok-test-connection-button"
                width: (section.width - 42) / 2
                label: section.testing ? "测试中…" : "测试连接"
                icon: "bolt"
                tint: section.testSucceeded ? Tokens.palette.success : Tokens.palette.textPrimary
                hasAction: section.sectionEnabled && !section.testing && section.modelSelected
                onTriggered: section.testRequested()
            }
        }
        BotCreateStatusLine {
            objectName: "byok-fetch-status"
            width: section.width - 32
            text: section.fetchMessage
            good: section.fetchSucceeded
        }
        BotCreateStatusLine {
            objectName: "byok-test-status"
            width: section.width - 32
            text: section.testMessage
            good: section.testSucceeded
        }
    }
    GroupedRow {
        objectName: "byok-model-picker-row"
        title: "模型"
        icon: "checklist"
        iconColor: section.modelSelected ? Tokens.palette.accent : Tokens.palette.muted
        value: section.modelRowValue
        chevron: true
        tappable: section.sectionEnabled && !section.fetching
        onClicked: section.pickRequested()
    }
    Item {
        visible: section.showWindowSelector
        width: section.width
        height: selector.implicitHeight + 28
        BotContextWindowSelector {
            id: selector
            x: 16
            y: 12
            width: section.width - 32
            keyPrefix: "byok-context-window"
            enabledFlag: section.sectionEnabled
            status: section.windowStatus
            resolved: section.windowResolved
            override: section.windowOverride
            onChosen: function (tokens) { section.windowChosen(tokens) }
        }
    }
}
