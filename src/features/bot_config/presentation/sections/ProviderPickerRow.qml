pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The "协议" row of a connection section: a tap opens the provider picker
// over `providers` (rows with key, title, subtitle and selected) and reports
// a provider other than the current one by its key.
GroupedRow {
    id: row
    property bool rowEnabled: true
    property var providers: []
    property string keyPrefix: ""
    signal providerChosen(string key)
    title: "协议"
    icon: "share"
    iconColor: Tokens.palette.accent
    chevron: true
    tappable: row.rowEnabled
    onClicked: row.openPicker()

    function openPicker(): void {
        picker.items = BotVocabulary.providerOptions(row.keyPrefix, row.providers)
        picker.current = BotVocabulary.selectedProvider(row.providers)
        picker.open(row)
    }
    VurirePicker {
        id: picker
        onDecided: (value) => {
            if (typeof value === "string" && value !== "" && value !== picker.current)
                row.providerChosen(value)
        }
    }
}
