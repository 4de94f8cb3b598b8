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

    // The body reaches the sheet through the property the sheet offers it
    // (it is loaded in the sheet's context, not this file's).
    body: Component {
        Column {
            id: cardsBody
            property VurireSheet sheet: null
            readonly property CharacterCardPickerSheet picker: cardsBody.sheet as CharacterCardPickerSheet
            readonly property var cards: cardsBody.picker ? cardsBody.picker.cards : []
            width: cardsBody.picker ? cardsBody.picker.width : 400
            spacing: 12
            KitText {
                visible: cardsBody.cards.length === 0
                x: 16
                width: cardsBody.width - 32
                text: "暂无角色卡"
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(13.5, 500)
                Accessible.name: "暂无角色卡"
            }
            GroupedSection {
                id: cardGroup
                visible: cardsBody.cards.length > 0
                x: 16
                width: cardsBody.width - 32
                Repeater {
                    model: cardsBody.cards
                    delegate: GroupedRow {
                        id: cardRow
                        required property createBotRow modelData
                        // qmllint disable unqualified
                        readonly property CharacterCardPickerSheet picker: cardsBody.picker
                        // qmllint enable unqualified
                        objectName: "character-card-" + cardRow.modelData.key
                        title: cardRow.modelData.title
                        subtitle: cardRow.modelData.subtitle
                        icon: "badge"
                        iconColor: Tokens.palette.accent
                        chevron: false
                        tappable: true
                        onClicked: {
                            if (cardRow.picker && cardRow.picker.route)
                                cardRow.picker.route.close(cardRow.modelData.key)
                        }
                    }
                }
            }
        }
    }
}
