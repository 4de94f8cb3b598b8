import QtQuick
import Orvane.Attachments

// The full-screen single-image annotation page ("photo-annotate").
Item {
    id: root
    objectName: "photo-annotate"
    required property string fileName
    required property string path

    AnnotationEditor {
        anchors.fill: parent
        focus: true
        fileName: root.fileName
        path: root.path
    }
}
