pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The queue sheet's body: its rows (at most 340 high, scrolling beyond),
// or 暂无保存记录.
Item {
    id: list
    required property PhotoExportQueueSheetController controller

    implicitHeight: list.controller.hasRows ? Math.min(340, rows.contentHeight) + 16 : 120

    KitText {
        objectName: "photo-export-queue-empty"
        visible: !list.controller.hasRows
        anchors.centerIn: parent
        text: "暂无保存记录"
        textFormat: Text.PlainText
        color: Tokens.palette.textSecondary
        font: Tokens.labelFont(14, 500)
        Accessible.role: Accessible.StaticText
        Accessible.name: "暂无保存记录"
    }
    ListView {
        id: rows
        objectName: "photo-export-queue-rows"
        visible: list.controller.hasRows
        x: 16
        y: 4
        width: list.width - 32
        height: Math.min(340, rows.contentHeight)
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: list.controller.rows
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "保存队列"

        delegate: RoundRect {
            id: job
            required property photoExportQueueRow row
            readonly property color tone: job.row.tone === PhotoExportQueueSheetController.Danger
                                          ? Tokens.palette.danger
                                          : job.row.tone === PhotoExportQueueSheetController.Success
                                            ? Tokens.palette.success
                                            : job.row.tone === PhotoExportQueueSheetController.Accent
                                              ? Tokens.palette.accent : Tokens.palette.textSecondary
            objectName: "photo-export-queue-row-" + job.row.jobId
            width: rows.width
            height: texts.implicitHeight + 20
            radius: 12
            color: Tokens.palette.fill
            activeFocusOnTab: true
            border.width: job.activeFocus ? 2 : 0
            border.color: Tokens.palette.accent
            Accessible.role: Accessible.ListItem
            Accessible.name: job.row.fileName + "，" + job.row.statusLabel
                             + (job.row.errorMessage !== "" ? "，" + job.row.errorMessage : "")

            Column {
                id: texts
                x: 12
                width: parent.width - 24 - status.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                KitText {
                    width: parent.width
                    text: job.row.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(14, 600)
                }
                KitText {
                    visible: job.row.errorMessage !== ""
                    width: parent.width
                    text: job.row.errorMessage
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Tokens.palette.danger
                    font: Tokens.labelFont(12, 500)
                }
            }
            KitText {
                id: status
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: job.row.statusLabel
                textFormat: Text.PlainText
                color: job.tone
                font: Tokens.labelFont(13, 600)
            }
        }
    }
}
