import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// The hub in a navigator with the list editor over it: "edit" opens it on
// the list `listId`, "new" for a new list.
OrvaneNavigator {
    id: nav
    property string listId: ""
    property Item host: null

    function openDemo(which) {
        if (!nav.host || !handle.controller)
            return
        if (which === "new")
            opener.open(nav.host, handle.controller.newListEditor())
        else
            opener.open(nav.host, handle.controller.listEditor(nav.listId))
    }

    RemindersHubHandle { id: handle }
    ReminderListEditorSheetOpener { id: opener }
    initialPage: Component {
        RemindersHubPage {
            id: page
            Component.onCompleted: nav.host = page
        }
    }
}
