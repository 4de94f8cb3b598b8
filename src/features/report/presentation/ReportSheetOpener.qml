import QtQuick
import Orvane.Widgets
import Orvane.Report

// showReportSheet(targetType, targetId, preview): the report sheet as a modal
// bottom sheet over `context`; its promise completes when the sheet closes.
Item {
    id: root
    property Item context: parent

    function showReportSheet(targetType: string, targetId: string, preview: string): var {
        return OrvaneModals.showOrvaneBottomSheet(root.context, sheet, {
            targetType: targetType,
            targetId: targetId,
            preview: preview
        })
    }

    Component {
        id: sheet
        ReportSheet {}
    }
}
