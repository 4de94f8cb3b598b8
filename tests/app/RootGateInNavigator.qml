import QtQuick
import Orvane.Widgets
import Orvane.App

// The gate as the window holds it: the first page of the root navigator.
OrvaneNavigator {
    initialName: "root"
    initialPage: Component {
        RootGate {}
    }
}
