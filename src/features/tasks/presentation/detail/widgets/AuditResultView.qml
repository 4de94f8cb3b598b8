import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// The body of the export's result dialog: the size, the path and what can
// be done with it.
Column {
    id: view
    required property TaskDetailController controller
    property string path: ""
    property real byteCount: 0
    width: parent ? parent.width : 420
    spacing: 12

    Row {
        spacing: 8
        StatusTag {
            text: view.byteCount + " 字节"
            tone: Tokens.palette.success
        }
        StatusTag {
            text: ".ndjson"
            tone: Tokens.palette.textTertiary
            filled: false
        }
    }
    TextEdit {
        objectName: "audit-path"
        width: parent.width
        text: view.path
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        font.pixelSize: 13
        color: Tokens.palette.textPrimary
        Accessible.name: view.path
    }
    Row {
        spacing: 10
        QuietButton {
            text: "复制路径"
            icon: "copy"
            Accessible.name: "复制路径"
            onClicked: view.controller.copyPath(view.path)
        }
        QuietButton {
            text: "打开所在目录"
            icon: "eye"
            Accessible.name: "打开所在目录"
            onClicked: view.controller.revealPath(view.path)
        }
    }
}
