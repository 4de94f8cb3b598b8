import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The detail page as the first page of a navigator, so that its edit action
// pushes the edit page and the edit page's dialogs open as in the client.
OrvaneNavigator {
    id: navigator
    property string taskId: ""
    initialPage: Component {
        TaskDetailPage {
            taskId: navigator.taskId
        }
    }
}
