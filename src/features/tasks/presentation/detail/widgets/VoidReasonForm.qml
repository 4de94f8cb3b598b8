import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets
import Orvane.Design

// The void dialog's body: an optional reason, 返回 and 确认作废. Closes with
// {reason} (trimmed by the page's model) or nothing.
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
    TextArea {
        id: field
        objectName: "void-reason"
        width: parent.width
        height: 84
        wrapMode: TextArea.Wrap
        placeholderText: "例如：需求取消 / 重复创建"
        textFormat: TextEdit.PlainText
        activeFocusOnTab: true
        Accessible.name: "作废原因（可选）"
        background: Rectangle {
            radius: 12
            color: Tokens.palette.fill
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Tokens.palette.accent : Tokens.palette.border
        }
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        QuietButton {
            text: "返回"
            Accessible.name: "返回"
            pressAction: function () { if (form.route) form.route.dismiss() }
        }
        InkButton {
            objectName: "void-confirm"
            text: "确认作废"
            fillColor: Tokens.palette.danger
            Accessible.name: "确认作废"
            pressAction: form.online ? function () { if (form.route) form.route.close({ reason: field.text }) } : null
        }
    }
}
