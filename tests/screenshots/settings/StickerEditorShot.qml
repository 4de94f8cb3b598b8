import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The sticker editor as the fun lab pushes it, with its preview held in a
// tilt (the "tilted" demo).
OrvaneNavigator {
    id: navigator

    StickerEditorHandle {
        id: handle
    }
    function openDemo(name: string) {
        if (name === "tilted" && handle.controller)
            handle.controller.panBy(108, -60)
    }
    initialPage: Component {
        StickerEditorPage {}
    }
}
