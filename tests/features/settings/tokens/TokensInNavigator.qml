import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The tokens page as the privacy page pushes it: over a page of its navigator.
OrvaneNavigator {
    initialPage: Component {
        PersonalTokensPage {}
    }
}
