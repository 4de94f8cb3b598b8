import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The space management page as the first page of a navigator, which shows
// its sheets and dialogs.
OrvaneNavigator {
    id: navigator
    property string orvaneId: ""
    initialPage: Component {
        OrvaneManagePage {
            objectName: "orvane-manage-page"
            orvaneId: navigator.orvaneId
        }
    }
}
