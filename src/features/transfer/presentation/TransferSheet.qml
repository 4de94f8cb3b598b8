pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Transfer

// 隔空快传: pick a file, send it to a nearby device or an online member of the
// space, offer it face to face by QR code, scan such a code to receive, and
// follow every transfer. Opened through TransferSheetOpener, one at a time.
VurireSheet {
    id: sheet
    // The space the sheet was opened from; empty for none.
    property string orvaneId: ""

    objectName: "transfer-sheet"
    title: "隔空快传"
    subtitle: "局域网直连优先，自动切换通道"
    maxHeightFactor: 0.86
    width: parent ? Math.min(parent.width, 520) : 400
    x: parent ? (parent.width - width) / 2 : 0

    TransferSheetHandle {
        id: handle
        key: sheet.orvaneId
    }
    TransferDialogs {
        id: dialogs
    }
    OrvaneDialog {
        id: shareDialog
        title: "面对面快传码"
        subtitle: "同一 Wi-Fi 或个人热点下扫码即传"
        maxWidth: 360
        content: dialogs.qrShare
        ModalProperty { id: sharePayload; name: "payload" }
        ModalProperty { id: shareLine; name: "fileLine" }
    }
    OrvaneDialog {
        id: scannerDialog
        title: "扫码接收文件"
        subtitle: "将对方的面对面快传码置于取景框内，轻点画面可对焦"
        maxWidth: 360
        content: dialogs.qrScanner
        onDecided: (value) => {
            if (handle.controller)
                handle.controller.scanned(value)
        }
    }
    OrvaneConfirm {
        id: receiveConfirm
        title: "接收文件"
        confirmLabel: "接收"
        destructive: false
        onDecided: (confirmed) => {
            if (!handle.controller)
                return
            if (confirmed)
                handle.controller.confirmReceive()
            else
                handle.controller.declineReceive()
        }
        onDismissed: {
            if (handle.controller)
                handle.controller.declineReceive()
        }
    }
    Connections {
        target: handle.controller
        function onQrShareReady(payload: string, fileLine: string) {
            sharePayload.value = payload
            shareLine.value = fileLine
            shareDialog.open(sheet)
        }
        function onReceiveConfirmRequested(fileLine: string) {
            receiveConfirm.message = fileLine
            receiveConfirm.open(sheet)
        }
    }

    body: Component {
        KitPageHost {
            width: sheet.width
            ready: !!handle.controller
            TransferSheetBody {
                controller: handle.controller
                onScanRequested: scannerDialog.open(sheet)
            }
        }
    }
}
