pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The character card picker of the persona import, shared by the new-bot
// page and the detail page: one row per card of the library; a tap closes
// the sheet with the card's index (key), a dismissal with nothing.
VurireSheet {
    id: sheet
    // The library's rows (`characterCardRows()` of the page's controller),
    // set by the sheet's route once loaded (so not a required property).
    property var cards: []
    title: "角色卡库"
    maxHeightFactor: 0.72

    CreateBotRowList {
        id: cardList
        rows: sheet.cards
    }

    body: Component {
        Column {
            id: cardsBody
            width: sheet.width
            spacing: 12
            KitText {
                visible: cardList.count === 0
                x: 16
                width: cardsBody.width - 32
                text: "暂无角色卡"
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(13.5, 500)
                Accessible.name: "暂无角色卡"
            }
            GroupedSection {
                id: cardGroup
                visible: cardList.count > 0
                x: 16
                width: cardsBody.width - 32
                Repeater {
                    model: cardList.model
                    delegate: GroupedRow {
                        id: cardRow
                        required property createBotRow row
                        objectName: "character-card-" + cardRow.row.key
                        title: cardRow.row.title
                        subtitle: cardRow.row.subtitle
                        icon: "badge"
                        iconColor: Tokens.palette.accent
                        chevron: false
                        tappable: true
                        onClicked: {
                            if (sheet.route)
                                sheet.route.close(cardRow.row.key)
                        }
                    }
                }
            }
        }
    }
}
