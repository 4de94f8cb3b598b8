import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The export queue sheet as a page opens it, over a navigator's first page.
OrvaneNavigator {
    id: root
    initialPage: Component {
        Item {}
    }
    PhotoAnnotateModals { id: modals }
    OrvaneBottomSheet {
        id: sheet
        content: modals.exportQueueSheet
    }
    function openSheet(): void {
        sheet.open(root)
    }
}
