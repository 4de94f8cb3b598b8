import QtQuick
import Orvane.Widgets

// A navigator whose first page stands for whoever opens the scanner.
OrvaneNavigator {
    objectName: "navigator"
    initialPage: Component {
        Item {
            objectName: "opener"
        }
    }
}
