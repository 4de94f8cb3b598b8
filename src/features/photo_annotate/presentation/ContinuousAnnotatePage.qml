pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The continuous annotation of a batch of photos, opened under the key of the
// batch its opener left with ContinuousAnnotateOpenings. The counter in its bar
// opens the export queue's sheet. A modal route over the whole window: no
// swipe back, and Escape reaches the page's own keys first.
OrvaneModalRoute {
    id: root
    objectName: "ContinuousAnnotatePage"
    property string opening: ""

    transitionMs: 220
    reverseTransitionMs: 200
    barrierDismissible: false
    barrierLabel: "相册标注"

    ContinuousAnnotatePageHandle {
        id: handle
        key: root.opening
    }
    PhotoAnnotateModals {
        id: modals
    }
    OrvaneBottomSheet {
        id: queueSheet
        content: modals.exportQueueSheet
    }
    KitPageHost {
        anchors.fill: parent
        focus: true
        ready: !!handle.controller
        ContinuousAnnotatePageBody {
            controller: handle.controller
            onQueueSheetRequested: queueSheet.open(root)
        }
    }
}
