import QtQuick
import Orvane.Widgets

// The QR scanner view for the kit gallery; without a camera it shows its error state.
Row {
    spacing: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: "扫码"
    QrScannerView { width: 280; height: 280; compact: true }
    QrScannerView { width: 360; height: 280 }
}
