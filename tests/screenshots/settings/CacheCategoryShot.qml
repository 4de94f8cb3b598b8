import QtQuick
import Orvane.Widgets
import Orvane.Settings

// A cache category page as the storage page pushes it, the first page of a
// navigator; the "playing" demo plays one voice clip.
OrvaneNavigator {
    id: navigator
    property string category
    property string playing

    function openDemo(name: string): void {
        if (!handle.controller)
            return
        if (name === "playing")
            handle.controller.activate(navigator.playing)
    }

    CacheCategoryHandle {
        id: handle
        key: navigator.category
    }
    initialPage: Component {
        AttachmentCacheCategoryPage {
            category: navigator.category
        }
    }
}
