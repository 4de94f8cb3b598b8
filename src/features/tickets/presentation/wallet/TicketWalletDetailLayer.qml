import QtQuick
import Orvane.Tickets

// The picked receipt over the wallet's list: the scrim, the lifted card and
// its top bar. Stacked by the wallet page above its list.
Item {
    id: layer
    required property TicketWalletDetail detail
    visible: layer.detail.picked
}
