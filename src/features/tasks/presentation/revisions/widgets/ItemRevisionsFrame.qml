// What the revisions sheet loads as its body: the body itself once the
// sheet's controller is there. A loader, so that the body stays a child
// object of the sheet; the body finds the controller through its parent,
// the frame.
import QtQuick
import Orvane.Widgets
import Orvane.Tasks

Loader {
    id: frame

    // Set by the sheet when it loads its body.
    property VurireSheet sheet: null
    readonly property ItemRevisionsController controller: frame.sheet ? (frame.sheet as ItemRevisionsSheet).controller : null

    active: frame.controller ? true : false
    sourceComponent: Component {
        ItemRevisionsBody {
            controller: (parent as ItemRevisionsFrame).controller
        }
    }
}
