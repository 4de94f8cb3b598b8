import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The create page as the first page of a navigator, so that its sheets open
// over it as they do in the client.
OrvaneNavigator {
    id: navigator
    property string orvaneId: ""
    property string orvaneName: ""
    property string blueprintId: ""
    property string scheduleId: ""
    initialPage: Component {
        CreateTaskPage {
            orvaneId: navigator.orvaneId
            orvaneName: navigator.orvaneName
            blueprintId: navigator.blueprintId
            scheduleId: navigator.scheduleId
        }
    }
}
