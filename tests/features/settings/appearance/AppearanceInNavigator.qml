import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The appearance page as the shell opens it: the root of a navigator.
OrvaneNavigator {
    initialPage: Component {
        AppearancePage {}
    }
}
