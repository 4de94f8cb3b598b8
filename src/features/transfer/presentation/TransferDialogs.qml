import QtQuick

// The bodies of the sheet's dialogs, made by the dialog host (a modal's
// component cannot come from a bound file).
QtObject {
    readonly property Component qrShare: Component {
        TransferQrShareContent {}
    }
    readonly property Component qrScanner: Component {
        TransferQrScannerContent {}
    }
}
