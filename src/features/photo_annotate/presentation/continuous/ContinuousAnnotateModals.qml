import QtQuick
import Orvane.PhotoAnnotate

// What the continuous page's sheets are made of, built by the modal host.
QtObject {
    readonly property Component watermarkSheet: Component {
        ContinuousWatermarkSheet {}
    }
}
