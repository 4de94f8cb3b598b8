import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// The bottom action bar of the shared-files page: back, refresh (absent while
// the list loads) and "上传文件", which needs the online state.
Rectangle {
    id: root
    property OrvaneFilesController controller: null
    property real contentWidth: 760

    height: 72
    color: Tokens.palette.background
    Rectangle {
        width: parent.width
        height: 1
        color: Tokens.palette.divider
    }
    Row {
        anchors.centerIn: parent
        width: root.contentWidth
        spacing: 10
        QuietButton {
            objectName: "orvane-files-back"
            text: "返回"
            activeFocusOnTab: true
            onClicked: {
                if (OrvaneModals.navigatorOf(root))
                    OrvaneModals.navigatorOf(root).maybePop()
            }
        }
        QuietButton {
            id: refresh
            objectName: "orvane-files-refresh"
            text: "刷新"
            visible: root.controller ? !root.controller.pageLoading : false
            activeFocusOnTab: true
            onClicked: { if (root.controller) root.controller.reload() }
        }
        Item {
            width: Math.max(0, parent.width - x - upload.width)
            height: 1
        }
        OrvaneButton {
            id: upload
            objectName: "orvane-files-upload-button"
            text: "上传文件"
            busy: root.controller ? root.controller.uploading : false
            busyLabel: "上传中…"
            activeFocusOnTab: true
            enabled: root.controller && !OfflineFlag.offline
            onClicked: root.controller.upload()
        }
    }
}
