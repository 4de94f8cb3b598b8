import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// 相册标注 as the tools deck opens it, the first page of a navigator; the
// "select" demo selects three photos, the "queue" demo opens the queue sheet.
OrvaneNavigator {
    id: root
    initialPage: Component {
        PhotoAnnotateHubPage {}
    }
    PhotoAnnotateHubHandle { id: handle }
    PhotoAnnotateModals { id: modals }
    OrvaneBottomSheet {
        id: queueSheet
        content: modals.exportQueueSheet
    }
    function openDemo(name: string): void {
        if (name === "queue") {
            queueSheet.open(root)
        } else if (name === "select" && handle.controller) {
            handle.controller.toggleMultiSelect()
            handle.controller.tapTile(4)
            handle.controller.tapTile(1)
            handle.controller.tapTile(2)
        }
    }
}
