import QtQuick
import Orvane.Design
import Orvane.Tickets

// One era's ticket surfaces: its machine idle and printing, a receipt with
// signers, one with its stamp, an order slip with its empty slot and a stub.
Flickable {
    id: sheet
    required property int era
    required property QtObject filler

    contentHeight: flow.height + 48
    Rectangle {
        width: sheet.width
        height: Math.max(sheet.height, sheet.contentHeight)
        color: Tokens.palette.background
    }
    Flow {
        id: flow
        x: 24
        y: 24
        width: sheet.width - 48
        spacing: 28

        TicketMachine {
            era: sheet.era
            dark: Tokens.isDark
            width: 342
            height: 232
        }
        TicketMachine {
            era: sheet.era
            dark: Tokens.isDark
            busy: true
            width: 342
            height: 232
        }
        TicketCard {
            era: sheet.era
            dark: Tokens.isDark
            height: 438
            Component.onCompleted: sheet.filler.fill(this, "signed")
        }
        TicketCard {
            era: sheet.era
            dark: Tokens.isDark
            Component.onCompleted: sheet.filler.fill(this, "receipt")
        }
        TicketCard {
            era: sheet.era
            dark: Tokens.isDark
            Component.onCompleted: sheet.filler.fill(this, "order")
        }
        TicketStub {
            era: sheet.era
            dark: Tokens.isDark
            width: Math.min(flow.width, 342)
            height: 84
            Component.onCompleted: sheet.filler.fill(this, "stub")
        }
    }
}
