import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// A page of a navigator that opens the duty sheet over itself, as the
// detail page's duties subpage does, and keeps the sheet's answer.
OrvaneNavigator {
    id: navigator
    property BotDutyConfigSheetController duty: null
    property var answer: undefined
    property int answers: 0
    initialPage: Component {
        Item {
            id: host
            objectName: "duty-host"
            function openSheet() {
                sheetRequest.open(host)
            }
            OrvaneBottomSheet {
                id: sheetRequest
                content: dutySheet
                ModalProperty { name: "sheet"; value: navigator.duty }
                onDecided: (result) => {
                    navigator.answer = result
                    navigator.answers += 1
                }
                onDismissed: {
                    navigator.answer = undefined
                    navigator.answers += 1
                }
            }
            Component {
                id: dutySheet
                BotDutyConfigSheet {}
            }
        }
    }
}
