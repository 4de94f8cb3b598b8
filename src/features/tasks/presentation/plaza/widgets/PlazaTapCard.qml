import QtQuick
import Orvane.Widgets

// A paper card that tells its taps as a signal.
PaperCard {
    id: card
    signal activated()
    tappable: true
    onClicked: card.activated()
}
