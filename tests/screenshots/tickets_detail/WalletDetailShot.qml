import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tickets

// A picked receipt over a plain wallet background.
Item {
    id: shot
    required property QtObject stage
    required property TicketWalletDetail detail
    property int era: 2

    function openDemo(name: string) {
        shot.stage.open(shot.width, shot.height)
    }

    readonly property ticketSkinColors look: TicketSkins.colors(shot.era, Tokens.isDark)
    Rectangle {
        anchors.fill: parent
        color: shot.look.background
        KitText {
            x: 24
            y: 40
            text: shot.look.holderName
            color: shot.look.onBackground
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
    }
    TicketWalletDetailLayer {
        anchors.fill: parent
        detail: shot.detail
        era: shot.era
    }
}
