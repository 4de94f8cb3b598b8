import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The password change: the current password, the new one twice, the error
// and 修改密码. After success it says so and closes 900 ms later.
Column {
    id: form
    property OrvaneModalRoute route: null
    property PrivacySecurityController controller: null
    readonly property bool busy: form.controller ? form.controller.changingPassword : false
    readonly property bool done: form.controller ? form.controller.passwordDone : false

    function submit() {
        if (form.controller && !form.busy && !form.done)
            form.controller.changePassword(current.text, next.text, repeat.text)
    }

    width: parent ? parent.width : 400
    spacing: 12

    Connections {
        target: form.controller
        function onPasswordChanged() { closeLater.restart() }
    }
    Timer {
        id: closeLater
        interval: 900
        onTriggered: if (form.route) form.route.close(true)
    }

    OrvaneFormField {
        id: current
        objectName: "change-password-current"
        label: "当前密码"
        enabled: !form.busy
        input.echoMode: TextInput.Password
        input.passwordCharacter: "•"
        onAccepted: next.input.forceActiveFocus()
        Component.onCompleted: current.input.forceActiveFocus()
    }
    OrvaneFormField {
        id: next
        objectName: "change-password-new"
        label: "新密码（至少 8 位）"
        enabled: !form.busy
        maxLength: 128
        input.echoMode: TextInput.Password
        input.passwordCharacter: "•"
        onAccepted: repeat.input.forceActiveFocus()
    }
    OrvaneFormField {
        id: repeat
        objectName: "change-password-repeat"
        label: "再次输入新密码"
        enabled: !form.busy
        maxLength: 128
        input.echoMode: TextInput.Password
        input.passwordCharacter: "•"
        onAccepted: form.submit()
    }
    KitText {
        objectName: "change-password-error"
        visible: text !== ""
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 3
        text: form.controller ? form.controller.passwordError : ""
        color: Tokens.palette.danger
        font.pixelSize: 13
        font.weight: Font.Medium
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    KitText {
        objectName: "change-password-done"
        visible: form.done
        text: "密码已修改"
        color: Tokens.palette.success
        font.pixelSize: 13
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OrvaneButton {
        objectName: "change-password-submit"
        width: parent.width
        height: 48
        text: "修改密码"
        busy: form.busy
        enabled: !(form.done)
        onClicked: form.submit()
    }
}
