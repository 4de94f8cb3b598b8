import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// openAnnotationPage(fileName, path, key): pushes the annotation page full
// screen on the navigator of `context`; once it is popped, `finished` tells
// the key and path it was opened with and the page's result (not valid when
// the page was left without a picture).
Item {
    id: root
    property Item context: parent
    // The result of a page left without a picture.
    property annotationPageResult nothing
    signal finished(string key, string path, annotationPageResult result)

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
        onDecided: (result) => root.finished(annotateRoute.key, annotatePath.value, result)
        onDismissed: root.finished(annotateRoute.key, annotatePath.value, root.nothing)
    }

    Component {
        id: annotationPage
        AnnotationPage {}
    }
}
