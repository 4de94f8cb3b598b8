import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The nickname dialog's form: the field with its error line, 取消 and 保存.
// Closes with true once the session holds the new nickname.
Column {
    id: form
    property OrvaneModalRoute route: null
    property AccountProfileController controller: null
    readonly property bool saving: form.controller ? form.controller.nicknameSaving.busy : false

    // The field starts with the nickname once the controller is there (the
    // dialog hands it over after the form is made).
    property bool seeded: false
    function seed() {
        if (form.seeded || !form.controller)
            return
        form.seeded = true
        field.setText(form.controller.displayName)
    }
    onControllerChanged: form.seed()
    Component.onCompleted: form.seed()

    function save() {
        if (form.controller && !form.saving)
            form.controller.saveNickname(field.text)
    }

    width: parent ? parent.width : 380
    spacing: 16

    Connections {
        target: form.controller
        function onNicknameSaved() {
            if (form.route)
                form.route.close(true)
        }
    }

    V2EditorField {
        id: field
        objectName: "nickname-edit-field"
        width: parent.width
        label: "昵称"
        hint: "显示给岚驿成员的名字"
        autofocus: true
        errorText: form.controller ? form.controller.nicknameError : ""
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        QuietButton {
            objectName: "nickname-edit-cancel"
            text: "取消"
            onClicked: {
                if (form.route)
                    form.route.close(false)
            }
        }
        V2EditorPrimaryButton {
            objectName: "nickname-edit-save"
            label: "保存"
            busyLabel: "保存中…"
            busy: form.saving
            onTriggered: form.save()
        }
    }
}
