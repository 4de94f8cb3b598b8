import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The blueprint row's flow: list the space's blueprints, then the sheet; a
// chosen row answers with `picked`. Dismissing the sheet changes nothing.
Item {
    id: root
    property string orvaneId: ""
    // The item whose window and navigator carry the sheet.
    property Item context: parent
    // The create page controller's listing.
    property BlueprintPicker state: null

    signal picked(string blueprintId)

    function start() { if (root.state) root.state.open(root.orvaneId) }

    Connections {
        target: root.state
        function onListed() { sheetRequest.open(root.context) }
        function onChosen(blueprintId: string) { root.picked(blueprintId) }
    }
    Component { id: sheet; BlueprintPickerSheet {} }
    OrvaneBottomSheet {
        id: sheetRequest
        content: sheet
        ModalProperty { name: "picker"; value: root.state }
    }
}
