import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The hub as the tools deck shows it on a wide window: the first page of a
// pane's own navigator, in the right half of the window's navigator.
OrvaneNavigator {
    id: root
    objectName: "window-navigator"
    initialPage: Component {
        Item {
            OrvaneNavigator {
                objectName: "pane-navigator"
                x: parent.width / 2
                width: parent.width / 2
                height: parent.height
                initialPage: Component {
                    PhotoAnnotateHubPage {}
                }
            }
        }
    }
}
