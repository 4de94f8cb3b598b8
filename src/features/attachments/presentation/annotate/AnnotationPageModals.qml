import QtQuick
import Orvane.Attachments

// What the annotation page's sheet is made of, built by the modal host.
QtObject {
    readonly property Component watermarkSheet: Component {
        AnnotationWatermarkSheet {}
    }
}
