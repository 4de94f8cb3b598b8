// What the revisions sheet loads as its body: the body itself once the
// sheet's controller is there.
import QtQuick
import Orvane.Widgets
import Orvane.Tasks

Item {
    id: frame

    // Set by the sheet when it loads its body.
    property VurireSheet sheet: null
    readonly property ItemRevisionsController controller: frame.sheet ? (frame.sheet as ItemRevisionsSheet).controller : null

    implicitHeight: 400

    // A loader, not a repeater: what it builds stays a child object of the sheet.
    Loader {
        anchors.fill: parent
        active: frame.controller ? true : false
        sourceComponent: Component {
            ItemRevisionsBody { controller: frame.controller }
        }
    }
}
