import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The continuous page pushed over a navigator's first page as the hub pushes
// it, so that its sheets and dialogs open as they do in the client.
OrvaneNavigator {
    id: nav
    property string opening: ""
    initialPage: Component {
        Item {}
    }
    Component {
        id: continuousPage
        ContinuousAnnotatePage {}
    }
    OrvanePush {
        id: continuousRoute
        pageComponent: continuousPage
        name: "photo-annotate-continuous"
        modal: true
        ModalProperty { name: "opening"; value: nav.opening }
    }
    Component.onCompleted: Qt.callLater(() => continuousRoute.push(nav))
}
