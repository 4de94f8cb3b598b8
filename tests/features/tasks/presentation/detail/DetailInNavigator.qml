import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The detail page as the first page of a navigator, so that its sheets open
// over it as they do in the client.
OrvaneNavigator {
    id: navigator
    property string taskId: ""
    initialPage: Component {
        TaskDetailPage {
            taskId: navigator.taskId
        }
    }
}
