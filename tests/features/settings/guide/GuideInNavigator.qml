import QtQuick
import Orvane.Widgets

// What the home shell is to the guide after a launch: the first page of the
// window's navigator, which the guide is pushed over.
OrvaneNavigator {
    initialPage: Component {
        Item {
            objectName: "launch-context"
        }
    }
}
