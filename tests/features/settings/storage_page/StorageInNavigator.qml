import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The storage page as the personal hub opens it: the root of a navigator.
OrvaneNavigator {
    id: navigator
    property string initialTab: "local"
    initialPage: Component {
        StorageSpacePage {
            initialTab: navigator.initialTab
        }
    }
}
