import QtQuick
import Orvane.Widgets

// A navigator whose first page is an empty host: tests place the attachment
// views in it and open their sheets over it.
OrvaneNavigator {
    initialPage: Component {
        Item {
            objectName: "host"
        }
    }
}
