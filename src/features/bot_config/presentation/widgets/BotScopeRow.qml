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
    // The row keeps the mark's place; the mark itself is drawn over it.
    leading: Component {
        Item {
            width: 22
            height: 22
        }
    }
    ChoiceMark {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        chosen: row.selected
        tone: row.markTone
    }
    readonly property color markTone: !row.selected ? Tokens.palette.textTertiary
                             : BotVocabulary.scopeSensitive(row.scope) ? Tokens.palette.danger : Tokens.palette.accent
    chevron: false
    tappable: row.rowEnabled
    onClicked: row.toggled()
}
