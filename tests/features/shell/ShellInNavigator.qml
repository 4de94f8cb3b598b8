import QtQuick
import Orvane.Widgets
import Orvane.Shell

OrvaneNavigator {
    initialPage: Component {
        HomeShell {}
    }
}
