import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// openAnnotationPage(fileName, path): pushes the annotation page full screen
// on the window's navigator; the promise completes with {path, name,
// mimeType} of the annotated PNG, or with nothing when the page is closed.
Item {
    id: root
    property Item context: parent

    function openAnnotationPage(fileName: string, path: string): var {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (!nav)
            return null
        return nav.orvaneRoute(page, "photo-annotate", { fileName: fileName, path: path })
    }

    Component {
        id: page
        AnnotationPage {}
    }
}
