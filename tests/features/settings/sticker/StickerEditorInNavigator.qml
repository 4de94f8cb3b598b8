import QtQuick
import Orvane.Widgets
import Orvane.Settings

// A navigator with a page under the sticker editor, so that the editor can
// be left and its guard asked.
OrvaneNavigator {
    id: navigator
    initialPage: Component {
        Item {
            objectName: "under-editor"
        }
    }
    function openEditor() {
        navigator.orvaneRoute(editorPage, "sticker-editor", {})
    }
    Component {
        id: editorPage
        StickerEditorPage {}
    }
}
