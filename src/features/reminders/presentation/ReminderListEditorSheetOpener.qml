import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// Opens the list editor sheet for an editor the page made; the opener owns
// the editor from then on and releases it when the sheet closes.
Item {
    id: opener
    // The sheet saved a list and closed.
    signal saved(string listId)

    property ReminderListEditorController current: null

    function open(context: Item, editor: ReminderListEditorController): bool {
        if (!editor)
            return false
        // One sheet at a time (a second editor stays with the page that made it).
        if (opener.current)
            return false
        opener.current = editor
        sheetEditor.value = editor
        KitRules.haptic("selection")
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
        barrierOpacity: 0.34
        ModalProperty { id: sheetEditor; name: "editor" }
        onDecided: (value) => opener.saved("" + value)
        onClosed: opener.releaseCurrent()
    }
    Component {
        id: sheet
        ReminderListEditorSheet {}
    }
}
