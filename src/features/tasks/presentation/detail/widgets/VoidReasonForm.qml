import QtQuick
import Orvane.Widgets
import Orvane.Design

// The void dialog's body: an optional reason, 返回 and 确认作废. Closes with
// the reason as typed (trimmed by the page's model) or nothing.
Column {
    id: form
    property OrvaneModalRoute route: null
    property bool online: true
    width: parent ? parent.width : 360
    spacing: 14

    Text {
        text: "作废原因（可选）"
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: Tokens.palette.textSecondary
    }
    OrvaneTextArea {
        id: field
        objectName: "void-reason"
        width: parent.width
        height: 84
        placeholderText: "例如：需求取消 / 重复创建"
        Accessible.name: "作废原因（可选）"
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        QuietButton {
            text: "返回"
            Accessible.name: "返回"
            onClicked: { if (form.route) form.route.dismiss() }
        }
        InkButton {
            objectName: "void-confirm"
            text: "确认作废"
            fillColor: Tokens.palette.danger
            Accessible.name: "确认作废"
            enabled: form.online
            onClicked: { if (form.route) form.route.close(field.text) }
        }
    }
}
