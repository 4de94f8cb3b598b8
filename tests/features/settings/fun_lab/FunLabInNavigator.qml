import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The fun lab as the hub opens it: the root of a navigator.
OrvaneNavigator {
    initialPage: Component {
        FunLabPage {}
    }
}
