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
                OrvaneModals.showOrvaneBottomSheet(host, dutySheet, { sheet: navigator.duty }).then(function (result) {
                    navigator.answer = result
                    navigator.answers += 1
                })
            }
            Component {
                id: dutySheet
                BotDutyConfigSheet {}
            }
        }
    }
}
