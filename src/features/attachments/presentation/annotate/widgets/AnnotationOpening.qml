import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// openAnnotationPage(fileName, path, key): pushes the annotation page full
// screen on the navigator of `context`; once it is popped, `finished` tells
// the key and path it was opened with and {path, name, mimeType} of the
// annotated PNG, or null when the page was closed without one.
Item {
    id: root
    property Item context: parent
    signal finished(string key, string path, var picture)

    function openAnnotationPage(fileName: string, path: string, key: string): bool {
        if (!OrvaneModals.navigatorOf(root.context))
            return false
        annotateName.value = fileName
        annotatePath.value = path
        annotateRoute.key = key
        return annotateRoute.push(root.context)
    }
    OrvanePush {
        id: annotateRoute
        pageComponent: annotationPage
        name: "photo-annotate"
        ModalProperty { id: annotateName; name: "fileName" }
        ModalProperty { id: annotatePath; name: "path" }
        onDecided: (picture) => root.finished(annotateRoute.key, annotatePath.value, picture ?? null)
        onDismissed: root.finished(annotateRoute.key, annotatePath.value, null)
    }

    Component {
        id: annotationPage
        AnnotationPage {}
    }
}
