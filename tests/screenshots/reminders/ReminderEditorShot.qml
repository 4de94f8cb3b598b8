import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// The reminder editor as a list page opens it, over a page of a navigator;
// the "repeat" demo opens it with the repeat options shown.
OrvaneNavigator {
    id: root
    property ReminderEditorController editor: null
    initialPage: Component {
        Item {}
    }
    ReminderEditorSheetOpener {
        id: opener
    }
    function openDemo(name: string): void {
        if (name !== "repeat" || !root.editor)
            return
        if (opener.open(root, root.editor))
            root.editor.toggleRepeatOptions()
    }
}
