import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Report

// A page in a navigator with the report sheet over it, for a message
// ("message") or a user ("user").
OrvaneNavigator {
    id: nav
    property Item host: null

    function openDemo(which) {
        if (!nav.host)
            return
        if (which === "user")
            opener.showReportSheet("USER", "u-demo", "")
        else
            opener.showReportSheet("MESSAGE", "m-demo", "周五之前把材料发我，不然别怪我不客气。")
    }

    ReportSheetOpener {
        id: opener
        context: nav.host
    }
    initialPage: Component {
        Rectangle {
            id: page
            color: Tokens.palette.background
            Component.onCompleted: nav.host = page
        }
    }
}
