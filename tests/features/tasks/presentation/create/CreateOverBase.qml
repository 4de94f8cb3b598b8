import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// A page that opens the create page over itself, as the shell does, and
// keeps what it closed with.
OrvaneNavigator {
    id: navigator
    property string orvaneId: ""
    property bool closed: false
    property var result
    initialPage: Component { Item {} }
    Component {
        id: createPage
        CreateTaskPage { orvaneId: navigator.orvaneId }
    }
    OrvanePush {
        id: createRoute
        pageComponent: createPage
        name: "create-task"
        onDecided: (value) => { navigator.result = value }
        onClosed: navigator.closed = true
    }
    Component.onCompleted: createRoute.push(navigator)
}
