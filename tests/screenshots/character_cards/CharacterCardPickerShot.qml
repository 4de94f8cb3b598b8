import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// The library picker as a bot editor opens it, over a page of a navigator;
// the "picker" demo opens it.
OrvaneNavigator {
    id: root
    initialPage: Component {
        Item {}
    }
    OrvaneBottomSheet {
        id: sheetRequest
        content: pickerSheet
    }
    Component {
        id: pickerSheet
        CharacterCardPickerSheet {}
    }
    function openDemo(name: string): void {
        if (name === "picker")
            sheetRequest.open(root)
    }
}
