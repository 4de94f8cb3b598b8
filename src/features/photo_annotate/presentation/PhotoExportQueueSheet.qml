pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// 保存队列: the export queue's jobs, newest first, with their status; retry
// the failed ones, or clear the finished ones and close. Opened without
// options; follows the queue live.
VurireSheet {
    id: sheet
    title: "保存队列"
    subtitle: "保存至「岚驿标注」"
    maxHeightFactor: 0.8

    function close(): void {
        if (sheet.route)
            sheet.route.close(true)
    }

    PhotoExportQueueSheetHandle { id: handle }

    body: Component {
        KitPageHost {
            width: sheet.width
            ready: !!handle.controller
            PhotoExportQueueList {
                controller: handle.controller
            }
        }
    }
    footer: Component {
        Item {
            implicitHeight: 48 + 24
            Row {
                id: buttons
                x: 16
                y: 8
                width: parent.width - 32
                spacing: 10
                InkButton {
                    objectName: "photo-export-queue-retry"
                    visible: handle.controller ? handle.controller.failedCount > 0 : false
                    width: (buttons.width - 10) / 2
                    buttonHeight: 48
                    text: handle.controller ? handle.controller.retryLabel : ""
                    Accessible.name: text
                    onClicked: handle.controller.retryFailed()
                }
                InkButton {
                    objectName: "photo-export-queue-clear"
                    width: handle.controller && handle.controller.failedCount > 0 ? (buttons.width - 10) / 2
                                                                                   : buttons.width
                    buttonHeight: 48
                    text: "清理已完成"
                    Accessible.name: "清理已完成"
                    onClicked: {
                        if (handle.controller)
                            handle.controller.clearFinished()
                        sheet.close()
                    }
                }
            }
        }
    }
}
