import QtQuick
import Orvane.Widgets

// The QR scanner view for the kit gallery; without a camera it shows its error state.
// On a narrow window the second view goes under the first and fits the width.
Flow {
    id: flow
    width: parent ? parent.width : 656
    spacing: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: "扫码"
    QrScannerView { width: Math.min(280, flow.width); height: 280; compact: true }
    QrScannerView { width: Math.min(360, flow.width); height: 280 }
}
