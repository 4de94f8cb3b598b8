import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The usage page as the first page of a navigator, so that the ledger is
// pushed over it as in the client.
OrvaneNavigator {
    initialPage: Component {
        ComputeUsagePage {}
    }
}
