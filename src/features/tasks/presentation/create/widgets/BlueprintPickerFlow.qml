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
    readonly property BlueprintPicker state: listing

    signal picked(string blueprintId)

    function start() { listing.open(root.orvaneId) }

    BlueprintPicker {
        id: listing
        onListed: OrvaneModals.showOrvaneBottomSheet(root.context, sheet, { picker: listing })
        onChosen: function (blueprintId) { root.picked(blueprintId) }
    }
    Component { id: sheet; BlueprintPickerSheet {} }
}
