import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The archive as the first page of a navigator, so that its scope menu
// opens over it as it does in the client.
OrvaneNavigator {
    id: navigator
    property string orvaneId: ""
    initialPage: Component {
        TaskArchivePage {
            orvaneId: navigator.orvaneId
        }
    }
}
