import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The cloud files page in a navigator, with every selectable file of the
// first page selected (the "selection" demo).
OrvaneNavigator {
    id: navigator
    property cloudFilesRoute route

    CloudFilesHandle {
        id: handle
        key: navigator.route
    }
    function openDemo(name: string) {
        if (name === "selection" && handle.controller)
            handle.controller.selectAll()
    }
    initialPage: Component {
        CloudStorageFilesPage {
            route: navigator.route
        }
    }
}
