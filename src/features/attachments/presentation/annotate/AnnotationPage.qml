pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// The full-screen annotation page of one picture ("photo-annotate"): opened
// with the file and the name the user knows it by, it closes with an
// annotationPageResult (not valid when left without a picture). A focus
// scope, so that the focus it is given reaches the body (Escape, Tab).
FocusScope {
    id: root
    objectName: "photo-annotate"
    required property string fileName
    required property string path

    AnnotationPageHandle {
        id: handle
        // annotationPageKey(path, fileName): the path's length, ":", the path, the name.
        key: root.path.length + ":" + root.path + root.fileName
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        AnnotationPageBody {
            controller: handle.controller
        }
    }
}
