pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Transfer

// 面对面快传码's body: the offer's QR code on a white panel (white in both
// themes, so any camera reads it), "<fileName> · <size>", the hint, and 完成.
Column {
    id: body
    property OrvaneModalRoute route: null
    property string payload: ""
    property string fileLine: ""
    width: parent ? parent.width : 316
    spacing: 12

    RoundRect {
        objectName: "transfer-qr-panel"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 204 + 24
        height: 204 + 24
        radius: 16
        color: "white"
        border.width: 1
        border.color: Tokens.palette.divider
        TransferQrCode {
            objectName: "transfer-qr-code"
            anchors.centerIn: parent
            width: 204
            height: 204
            text: body.payload
            Accessible.role: Accessible.Graphic
            Accessible.name: "面对面快传码"
        }
    }
    KitText {
        objectName: "transfer-qr-file"
        width: body.width
        horizontalAlignment: Text.AlignHCenter
        text: body.fileLine
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Tokens.palette.textPrimary
        font: Tokens.labelFont(14, 600)
        Accessible.role: Accessible.StaticText
        Accessible.name: body.fileLine
    }
    KitText {
        width: body.width
        horizontalAlignment: Text.AlignHCenter
        text: "让对方打开隔空快传并点击“扫码接收”"
        wrapMode: Text.Wrap
        color: Tokens.palette.textSecondary
        font: Tokens.labelFont(12, 400)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OrvaneButton {
        objectName: "transfer-qr-done"
        anchors.horizontalCenter: parent.horizontalCenter
        width: body.width
        text: "完成"
        Accessible.name: "完成"
        onClicked: {
            if (body.route)
                body.route.close(true)
        }
    }
}
