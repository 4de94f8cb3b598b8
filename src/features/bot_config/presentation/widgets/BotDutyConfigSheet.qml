pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets
import Orvane.BotConfig

// The settings and rules of one duty: its option trays, three quick
// templates and the rules field. "取消" closes without a result; the confirm
// button closes with true once the page has taken the new settings.
VurireSheet {
    id: root
    property BotDutyConfigSheetController sheet: null
    title: root.sheet ? root.sheet.title : ""
    maxHeightFactor: 0.86

    // The controller comes with the sheet's properties, after the sheet is
    // made: the body is made once it is there.
    body: root.sheet ? dutyBody : null
    Component {
        id: dutyBody
        BotDutyConfigSheetBody {
            host: root
            route: root.route
            duty: root.sheet
        }
    }
}
