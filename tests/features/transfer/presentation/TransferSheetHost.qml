import QtQuick
import Orvane.Widgets
import Orvane.Transfer

// Two places that open the transfer sheet over a navigator's first page, as
// the tools deck and the home shell do.
OrvaneNavigator {
    id: root
    property string spaceId: ""
    initialPage: Component {
        Item {}
    }
    TransferSheetOpener { id: deck }
    TransferSheetOpener { id: shell }
    function openFromDeck(): void {
        deck.open(root, root.spaceId)
    }
    function openFromShell(): void {
        shell.open(root, "")
    }
}
