import QtQuick
import Orvane.Reminders

// Opens the reminder editor sheet for an editor the page made; the opener
// owns the editor from then on and releases it when the sheet closes.
QtObject {
    id: opener
    // The sheet saved a reminder and closed.
    signal saved(string reminderId)

    function open(context: Item, editor: ReminderEditorController): bool {
        return false
    }
}
