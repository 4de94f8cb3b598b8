pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.CharacterCards

// The body of the Markdown example dialog: the example, selectable, then
// "复制范例" and "填入编辑框", which fills the editor and closes the dialog.
Column {
    id: body
    property OrvaneModalRoute route: null
    property CharacterCardEditorController controller: null
    width: parent ? parent.width : 480
    spacing: 12

    RoundRect {
        width: body.width
        height: example.implicitHeight + 24
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: Tokens.palette.divider
        TextEdit {
            id: example
            objectName: "md-example-text"
            x: 12
            y: 12
            width: parent.width - 24
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: body.controller ? body.controller.markdownExample : ""
            color: Tokens.palette.textPrimary
            font.family: "monospace"
            font.pixelSize: 12
            Accessible.role: Accessible.EditableText
            Accessible.name: "推荐 .md 范例"
        }
    }
    Row {
        spacing: 10
        V2CopyButton {
            objectName: "copy-md-example-button"
            label: "复制范例"
            copiedLabel: "已复制范例"
            textToCopy: body.controller ? body.controller.markdownExample : ""
            Accessible.name: "复制范例"
        }
        V2EditorPrimaryButton {
            objectName: "apply-md-example-button"
            label: "填入编辑框"
            busyLabel: "处理中…"
            Accessible.name: "填入编辑框"
            onTriggered: {
                if (body.controller)
                    body.controller.applyMarkdownExample()
                if (body.route)
                    body.route.close(true)
            }
        }
    }
}
