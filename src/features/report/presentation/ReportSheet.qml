pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Report

// "举报这条消息" / "举报该用户": a reason (垃圾信息 / 广告 until another is
// picked), an optional note of up to 500 characters, and "提交举报". The
// sheet closes when the service took the report; a failure shows the error
// toast and keeps the reason and the note.
VurireSheet {
    id: sheet
    objectName: "report-sheet"
    // "MESSAGE" or "USER", the target's id and the preview line.
    property string targetType: "MESSAGE"
    property string targetId: ""
    property string preview: ""

    maxHeightFactor: 0.9
    title: handle.controller ? handle.controller.title : ""
    subtitle: handle.controller ? handle.controller.subtitleFor(sheet.preview) : ""

    ReportSheetHandle {
        id: handle
        key: sheet.targetType + ":" + sheet.targetId
    }

    // Closes once the service took the report.
    Connections {
        target: handle.controller
        function onSubmitted() {
            if (sheet.route)
                sheet.route.dismiss()
        }
    }

    body: Component {
        KitPageHost {
            ready: !!sheet.controller
            ReportSheetBody {
                controller: sheet.controller
            }
        }
    }

    readonly property ReportSheetController controller: handle.controller
}
