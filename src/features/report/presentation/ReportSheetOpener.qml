import QtQuick
import Orvane.Widgets
import Orvane.Report

// showReportSheet(targetType, targetId, preview): the report sheet as a modal
// bottom sheet over `context`; `request` answers when the sheet closes.
Item {
    id: root
    property Item context: parent

    readonly property OrvaneBottomSheet request: reportRequest
    function showReportSheet(targetType: string, targetId: string, preview: string): bool {
        reportType.value = targetType
        reportTarget.value = targetId
        reportPreview.value = preview
        return reportRequest.open(root.context)
    }
    OrvaneBottomSheet {
        id: reportRequest
        lazyContent: sheet
        ModalProperty { id: reportType; name: "targetType" }
        ModalProperty { id: reportTarget; name: "targetId" }
        ModalProperty { id: reportPreview; name: "preview" }
    }

    ReportSheetComponent { id: sheet }
}
