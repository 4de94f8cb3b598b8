import QtQuick
import Orvane.Widgets
import Orvane.Tickets

// 扫描任务票 as the plaza pushes it; openDemo("warning") hands it a frame
// without a ticket code.
OrvaneNavigator {
    id: shot
    property TicketScannerPage scanner: null
    property qrCapture noTicket

    function openDemo(name: string) {
        if (name === "warning" && shot.scanner)
            shot.scanner.controller.detect(shot.noTicket)
    }

    initialPage: Component {
        TicketScannerPage {
            id: page
            Component.onCompleted: shot.scanner = page
        }
    }
}
