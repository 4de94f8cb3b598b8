import QtQuick
import Orvane.Widgets
import Orvane.Transfer

// 隔空快传 as the tools deck opens it, over a navigator's first page: "empty"
// opens the sheet; "sheet" also picks the demo file; "qr" also offers the file
// face to face and shows its code.
OrvaneNavigator {
    id: root
    initialPage: Component {
        Item {}
    }
    TransferSheetOpener { id: opener }
    TransferSheetHandle { id: handle; key: "" }
    function openDemo(name: string): void {
        opener.open(root, "")
        if (name === "empty" || !handle.controller)
            return
        handle.controller.pickFile()
        if (name === "qr")
            qrLater.start()
    }
    Timer {
        id: qrLater
        interval: 300
        onTriggered: handle.controller.shareViaQr()
    }
}
