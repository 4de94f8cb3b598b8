pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// Every emoji under its section title, in one vertically scrolling list
// (scrollable even when short): the header views first, then "表情", "手势",
// "爱心" and "符号与物品", then `bottomPadding` of empty space. A tap on a cell
// emits picked() with the emoji's key.
Flickable {
    id: grid
    // A tap on a cell, with its emoji's key.
    signal picked(string key)
    // The quick reactions whose cells are drawn as selected (none without).
    property QuickReactionsController selection: null
    // The header views, in the column above the first section.
    property alias header: headerColumn.data
    property real bottomPadding: 0
    property int columns: 7

    readonly property real cellSpacing: 4
    readonly property real cellSide: Math.max(0, (width - 24 - cellSpacing * (columns - 1)) / columns)

    objectName: "emoji-section-grid"
    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    flickableDirection: Flickable.VerticalFlick
    Accessible.role: Accessible.List
    Accessible.name: "表情"

    function isSelected(key: string): bool {
        return !!grid.selection && grid.selection.count >= 0 && grid.selection.contains(key)
    }

    Column {
        id: column
        width: grid.width

        Column {
            id: headerColumn
            width: parent.width
        }

        Repeater {
            model: ChatVisuals.emojiSectionCount
            delegate: Column {
                id: section
                required property int index
                readonly property emojiSectionEntry modelData: ChatVisuals.emojiSectionAt(section.index)
                width: column.width

                Item {
                    width: parent.width
                    height: title.implicitHeight + 16
                    KitText {
                        id: title
                        x: 20
                        y: 10
                        width: parent.width - 40
                        text: section.modelData.title
                        color: Tokens.palette.muted
                        font: Tokens.labelFont(12.5, 600)
                        lineHeight: 1.35
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }

                Flow {
                    x: 12
                    width: parent.width - 24
                    spacing: grid.cellSpacing
                    Repeater {
                        model: section.modelData.keys
                        delegate: EmojiCell {
                            id: cell
                            required property string modelData
                            emojiKey: cell.modelData
                            side: grid.cellSide
                            selected: grid.isSelected(cell.modelData)
                            onPicked: function (key) { grid.picked(key) }
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: grid.bottomPadding
        }
    }
}
