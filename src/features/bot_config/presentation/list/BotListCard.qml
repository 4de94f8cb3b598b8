pragma ComponentBehavior: Bound

import QtQuick
import Orvane.BotConfig

// The space's bots as one card of rows.
Column {
    id: card
    property var rows: null
    signal opened(string botId)

    Repeater {
        model: card.rows
        delegate: BotListRow {
            required property botListRow row
            width: card.width
            bot: row
            onOpened: card.opened(row.botId)
        }
    }
}
