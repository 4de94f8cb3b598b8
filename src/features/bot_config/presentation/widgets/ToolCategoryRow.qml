import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// One tool category: its description when its prerequisites are met, else
// what it still needs; the host decides what a tap on it does.
GroupedRow {
    id: row
    required property string categoryId
    property bool selected: false
    property bool ready: true
    signal tapped()

    readonly property string blockedHint: BotVocabulary.toolCategoryBlockedHint(row.categoryId)

    objectName: "tool-category-" + row.categoryId
    title: BotVocabulary.toolCategoryLabel(row.categoryId)
    subtitle: row.ready || row.blockedHint === "" ? BotVocabulary.toolCategoryDescription(row.categoryId)
                                                  : row.blockedHint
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
    readonly property color markTone: row.selected ? Tokens.palette.success
                            : row.ready ? Tokens.palette.textTertiary
                                        : Qt.rgba(Tokens.palette.textTertiary.r, Tokens.palette.textTertiary.g,
                                                  Tokens.palette.textTertiary.b, 0.4)
    value: row.ready ? "" : "未满足"
    chevron: false
    tappable: true
    onClicked: row.tapped()
}
