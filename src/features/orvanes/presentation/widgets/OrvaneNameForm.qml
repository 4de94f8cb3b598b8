import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The name of a new space: one field, its error, 取消 and 创建. Closes
// with the text as typed once the name passes the check.
Column {
    id: form
    property OrvaneModalRoute route: null
    property OrvaneListPageController controller: null
    // Followed live: going offline while the dialog is open disables its button.
    readonly property bool online: form.controller ? form.controller.online : false
    property string error: ""

    function submit() {
        if (!form.route || !form.controller || !form.online)
            return
        form.error = form.controller.nameError(field.text)
        if (form.error === "")
            form.route.close(field.text)
    }

    width: parent ? parent.width : 360
    spacing: 16

    OrvaneFormField {
        id: field
        objectName: "create-orvane-name"
        label: "岚驿名称"
        hint: "例如：星海岚驿"
        error: form.error
        onAccepted: form.submit()
        Component.onCompleted: field.input.forceActiveFocus()
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        QuietButton {
            objectName: "create-orvane-cancel"
            text: "取消"
            onClicked: {
                if (form.route)
                    form.route.dismiss()
            }
        }
        OrvaneButton {
            objectName: "create-orvane-submit"
            text: "创建"
            enabled: form.online
            onClicked: form.submit()
        }
    }
}
