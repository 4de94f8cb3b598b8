import QtQuick
import Orvane.Widgets
import Orvane.LocalHosts

// The console as the first page of a navigator, so that its dialogs open over
// it as they do in the client.
OrvaneNavigator {
    initialPage: Component {
        LocalHostConsolePage {}
    }
}
