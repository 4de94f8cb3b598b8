import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// The card editor as the library pushes it; its demo opens the export sheet.
OrvaneNavigator {
    id: root
    property string opening: ""
    initialPage: Component {
        CharacterCardEditorPage {
            opening: root.opening
        }
    }
    CharacterCardEditorHandle {
        id: handle
        key: root.opening
    }
    function openDemo(name: string): void {
        if (handle.controller && name === "export")
            handle.controller.requestExport()
    }
}
