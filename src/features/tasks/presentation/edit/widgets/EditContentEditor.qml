import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Attachments
import Orvane.Tasks

// The body of the content dialog: the optional warning, the title and the
// text, the attachments when the task has a space, and 取消 / 保存内容.
// Closes with a taskContentAnswer, or nothing when cancelled.
Column {
    id: editor
    property OrvaneModalRoute route: null
    property TaskEditController controller: null
    property string note: ""
    property bool adding: true
    property string initialTitle: ""
    property string initialText: ""
    property attachmentList initialAttachments
    property string scope: ""

    property var attachmentIds: []
    property bool attachmentsBusy: false
    property string errorText: ""
    width: parent ? parent.width : 440
    spacing: 12

    // The dialog hands over the properties after making the body, the route last.
    onRouteChanged: {
        if (!editor.route)
            return
        titleField.setText(editor.initialTitle)
        textField.setText(editor.initialText)
        editor.attachmentIds = editor.controller ? editor.controller.attachmentIdsOf(editor.initialAttachments) : []
    }

    function submit() {
        if (!editor.controller || !editor.route)
            return
        editor.errorText = editor.controller.contentError(textField.text, editor.attachmentsBusy)
        if (editor.errorText !== "")
            return
        editor.route.close(editor.controller.contentAnswer(titleField.text, textField.text, editor.attachmentIds))
    }

    V2EditorWarning {
        visible: editor.note !== ""
        width: editor.width
        tone: "warning"
        message: editor.note
    }
    V2EditorField {
        id: titleField
        objectName: "edit-content-title"
        width: editor.width
        label: "条目标题（可选）"
        hint: "例如：检查传感器"
        maxLines: 1
        autofocus: editor.adding
    }
    V2EditorField {
        id: textField
        objectName: "edit-content-text"
        width: editor.width
        label: "条目内容"
        hint: "写清楚要做什么、如何算完成"
        maxLines: 5
        minLines: 3
        autofocus: !editor.adding
        errorText: editor.errorText
        onEdited: editor.errorText = ""
    }
    Text {
        visible: editor.scope !== ""
        text: "附件（可选）"
        textFormat: Text.PlainText
        color: Tokens.palette.textSecondary
        font.pixelSize: 13
    }
    AttachmentDraftField {
        objectName: "edit-content-attachments"
        visible: editor.scope !== ""
        width: editor.width
        scope: editor.scope
        initial: editor.initialAttachments
        maxCount: 9
        compact: true
        onUploadedChanged: function (list) {
            if (editor.controller)
                editor.attachmentIds = editor.controller.attachmentIdsOf(list)
        }
        onBusyReported: function (busy) { editor.attachmentsBusy = busy }
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        V2EditorSoftButton {
            objectName: "edit-content-cancel"
            label: "取消"
            onTriggered: if (editor.route) editor.route.dismiss()
        }
        V2EditorPrimaryButton {
            objectName: "edit-content-save"
            label: "保存内容"
            busyLabel: "处理中…"
            onTriggered: editor.submit()
        }
    }
}
