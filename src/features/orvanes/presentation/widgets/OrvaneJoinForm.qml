import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The invite code and an optional note: both checked on 加入, both errors
// shown at once; closes with the code and the note as typed (an orvaneJoinRequest).
Column {
    id: form
    property OrvaneModalRoute route: null
    property OrvaneListPageController controller: null
    // Followed live: going offline while the dialog is open disables its button.
    readonly property bool online: form.controller ? form.controller.online : false
    property string codeError: ""
    property string noteError: ""

    function submit() {
        if (!form.route || !form.controller || !form.online)
            return
        form.codeError = form.controller.joinCodeError(code.text, note.text)
        form.noteError = form.controller.joinNoteError(code.text, note.text)
        if (form.codeError === "" && form.noteError === "")
            form.route.close(form.controller.joinRequest(code.text, note.text))
    }

    width: parent ? parent.width : 360
    spacing: 12

    OrvaneFormField {
        id: code
        objectName: "join-orvane-code"
        label: "邀请码"
        hint: "例如：ABCD2345"
        error: form.codeError
        onAccepted: note.input.forceActiveFocus()
        Component.onCompleted: code.input.forceActiveFocus()
    }
    OrvaneFormField {
        id: note
        objectName: "join-orvane-note"
        label: "申请说明（选填）"
        hint: "简短备注或入驿说明，最多 20 字"
        maxLength: 20
        error: form.noteError
        onAccepted: form.submit()
    }
    Item {
        width: 1
        height: 4
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        QuietButton {
            objectName: "join-orvane-cancel"
            text: "取消"
            onClicked: {
                if (form.route)
                    form.route.dismiss()
            }
        }
        OrvaneButton {
            objectName: "join-orvane-submit-button"
            text: "加入"
            enabled: form.online
            onClicked: form.submit()
        }
    }
}
