import QtQuick
import Orvane.Widgets
import Orvane.Editor

// The answers of the dialog that deletes an edited schedule: "保留" closes it
// with false, "删除" with true.
Row {
    id: root
    property OrvaneRoute route: null
    spacing: 10

    V2EditorSoftButton {
        objectName: "schedule-delete-keep"
        label: "保留"
        onTriggered: if (root.route) root.route.close(false)
    }
    V2EditorPrimaryButton {
        objectName: "schedule-delete-confirm"
        label: "删除"
        busyLabel: "处理中…"
        onTriggered: if (root.route) root.route.close(true)
    }
}
