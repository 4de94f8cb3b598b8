pragma ComponentBehavior: Bound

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

    Repeater {
        model: frame.controller ? 1 : 0
        delegate: ItemRevisionsBody {
            width: frame.width
            height: frame.height
            controller: frame.controller
        }
    }
}
