import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// The card editor as the library pushes it; its demo opens the export sheet.
OrvaneNavigator {
    id: root
    property characterCardEditorSeed seed
    initialPage: Component {
        CharacterCardEditorPage {
            seed: root.seed
        }
    }
    CharacterCardEditorHandle {
        id: handle
        key: root.seed
    }
    function openDemo(name: string): void {
        if (handle.controller && name === "export")
            handle.controller.requestExport()
    }
}
