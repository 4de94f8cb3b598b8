import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// A page of a navigator that opens the reminder editor over itself, as the
// list page and the hub do, and keeps what the opener reports.
OrvaneNavigator {
    id: navigator
    property ReminderEditorController editor: null
    property string savedId: ""
    property int saves: 0
    initialPage: Component {
        Item {
            id: host
            objectName: "editor-host"
            function openEditor(): bool {
                return opener.open(host, navigator.editor)
            }
            ReminderEditorSheetOpener {
                id: opener
                onSaved: (reminderId) => {
                    navigator.savedId = reminderId
                    navigator.saves += 1
                }
            }
        }
    }
}
