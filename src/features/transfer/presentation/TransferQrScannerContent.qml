pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Transfer

// 扫码接收文件's body: the camera view, 280 square with rounded corners on
// near-black, its torch and lens controls at the bottom; the first code read
// closes the dialog with its text, once.
Column {
    id: body
    property OrvaneModalRoute route: null
    width: parent ? parent.width : 316
    spacing: 12

    TransferScanGate {
        id: gate
        onAccepted: (text) => {
            if (body.route)
                body.route.close(text)
        }
    }
    RoundRect {
        id: camera
        anchors.horizontalCenter: parent.horizontalCenter
        width: 280
        height: 280
        radius: 14
        color: "#0A0D14"
        QrScannerView {
            objectName: "transfer-qr-scanner"
            anchors.fill: parent
            compact: true
            onDetected: (codes) => gate.offer(codes)
        }
        // `clip` cuts square: a ring in the dialog's colour, whose inner edge
        // is the rounded square, covers the camera's corners.
        RoundRect {
            id: corners
            readonly property real ring: 14
            anchors.centerIn: parent
            width: camera.width + 2 * corners.ring
            height: camera.height + 2 * corners.ring
            radius: camera.radius + corners.ring
            color: "transparent"
            border.width: corners.ring
            border.color: Tokens.palette.elevated
        }
    }
    KitText {
        width: body.width
        horizontalAlignment: Text.AlignHCenter
        text: "扫描识别后自动开始接收"
        color: Tokens.palette.textSecondary
        font: Tokens.labelFont(12, 400)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
