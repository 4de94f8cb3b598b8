import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// Opens the reminder editor sheet for an editor the page made; the opener
// owns the editor from then on and releases it when the sheet closes. Kept
// in a file whose components are not bound to it, so that the modal can
// create the sheet.
QtObject {
    id: opener
    // The sheet saved a reminder and closed.
    signal saved(string reminderId)

    // The editor of the open sheet.
    property ReminderEditorController editor: null

    // Shows the sheet over `context`; false (and the editor released) when
    // it cannot open, or while a sheet of this opener is open.
    function open(context: Item, editor: ReminderEditorController): bool {
        if (!editor)
            return false
        if (opener.editor) {
            editor.release()
            return false
        }
        KitRules.haptic("selection")
        opener.editor = editor
        if (opener.request.open(context))
            return true
        opener.releaseEditor()
        return false
    }
    function releaseEditor() {
        if (opener.editor)
            opener.editor.release()
        opener.editor = null
    }

    readonly property Component sheet: Component {
        ReminderEditorSheet {}
    }
    readonly property OrvaneBottomSheet request: OrvaneBottomSheet {
        content: opener.sheet
        barrierOpacity: 0.34
        ModalProperty {
            name: "editor"
            value: opener.editor
        }
        onDecided: (value) => {
            if (typeof value === "string" && value.length > 0)
                opener.saved(value)
        }
        onClosed: opener.releaseEditor()
    }
}
