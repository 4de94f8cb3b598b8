import QtQuick
import Orvane.Widgets
import Orvane.Settings

// Opens the aura ring sheet for a picker the profile page made; the opener
// owns the picker from then on and releases it when the sheet closes.
Item {
    id: opener
    property ProRingPickerController current: null
    // A picker that came while a sheet is open, let go at once.
    property ProRingPickerController refused: null

    function showProRingPickerSheet(context: Item, picker: ProRingPickerController): bool {
        if (!picker)
            return false
        if (opener.current) {
            opener.refused = picker
            opener.refused.release()
            opener.refused = null
            return false
        }
        opener.current = picker
        sheetPicker.value = picker
        if (request.open(context))
            return true
        opener.releaseCurrent()
        return false
    }
    function releaseCurrent() {
        if (opener.current)
            opener.current.release()
        opener.current = null
    }

    OrvaneBottomSheet {
        id: request
        content: sheet
        ModalProperty { id: sheetPicker; name: "picker" }
        onClosed: opener.releaseCurrent()
    }
    Component {
        id: sheet
        ProRingPickerSheet {}
    }
}
