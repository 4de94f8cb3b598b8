import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The continuous page as the first page of a navigator, so that its sheets
// and dialogs open as they do in the client.
OrvaneNavigator {
    id: nav
    property string opening: ""
    initialPage: Component {
        ContinuousAnnotatePage {
            opening: nav.opening
        }
    }
}
