import QtQuick
import Orvane.Tickets

// The wallet list's footer for its bound page: Qt 6.4's list views make no
// component of a bound file, so the footer's component is made here.
QtObject {
    id: source
    property TicketWalletController controller: null
    property ticketSkinColors skin
    readonly property Component footer: Component {
        TicketWalletFooter {
            controller: source.controller // qmllint disable unqualified
            skin: source.skin // qmllint disable unqualified
        }
    }
}
