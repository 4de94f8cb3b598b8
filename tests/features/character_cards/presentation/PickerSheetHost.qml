import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// A page of a navigator that opens the card picker over itself, as the bot
// editors do, and keeps the sheet's answer.
OrvaneNavigator {
    id: navigator
    property var answer: undefined
    property int answers: 0
    property int dismissals: 0
    initialPage: Component {
        Item {
            id: host
            objectName: "picker-host"
            function openSheet() {
                sheetRequest.open(host)
            }
            OrvaneBottomSheet {
                id: sheetRequest
                content: pickerSheet
                onDecided: (result) => {
                    navigator.answer = result
                    navigator.answers += 1
                }
                onDismissed: navigator.dismissals += 1
            }
            Component {
                id: pickerSheet
                CharacterCardPickerSheet {}
            }
        }
    }
}
