pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// One permission scope in the capabilities list.
GroupedRow {
    id: row
    required property string scope
    property bool selected: false
    property bool rowEnabled: true
    signal toggled()

    objectName: "bot-scope-" + row.scope
    title: BotVocabulary.scopeLabel(row.scope)
    subtitle: BotVocabulary.scopeSubtitle(row.scope)
    leading: Component {
        ChoiceMark {
            chosen: row.selected
            tone: row.markTone
        }
    }
    readonly property color markTone: !row.selected ? Tokens.palette.textTertiary
                             : BotVocabulary.scopeSensitive(row.scope) ? Tokens.palette.danger : Tokens.palette.accent
    chevron: false
    tapAction: row.rowEnabled ? function () { row.toggled() } : null
}
