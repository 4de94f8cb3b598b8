pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// 相册标注: the photos of one folder as a grid, selected by tap or drag and
// annotated one after another in the continuous page.
Item {
    id: root
    objectName: "PhotoAnnotateHubPage"

    PhotoAnnotateHubHandle { id: handle }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        PhotoAnnotateHubPageBody {
            controller: handle.controller
        }
    }
}
