import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The password change: the current password, the new one twice, the error
// and 修改密码. After success it says so, keeps everything still and closes
// when the controller says (900 ms later).
Column {
    id: form
    property OrvaneModalRoute route: null
    property PrivacySecurityController controller: null
    readonly property bool busy: form.controller ? form.controller.changingPassword : false
    readonly property bool done: form.controller ? form.controller.passwordDone : false
    readonly property bool editable: !form.busy && !form.done

    function submit() {
        if (form.controller && !form.busy && !form.done)
            form.controller.changePassword(current.text, next.text, repeat.text)
    }

    width: parent ? parent.width : 400
    spacing: 12

    Connections {
        target: form.controller
        function onPasswordFormFinished() {
            if (form.route)
                form.route.close(true)
        }
    }

    OrvaneFormField {
        id: current
        objectName: "change-password-current"
        label: "当前密码"
        enabled: form.editable
        input.echoMode: TextInput.Password
        input.passwordCharacter: "•"
        onAccepted: next.input.forceActiveFocus()
        Component.onCompleted: current.input.forceActiveFocus()
    }
    OrvaneFormField {
        id: next
        objectName: "change-password-new"
        label: "新密码（至少 8 位）"
        enabled: form.editable
        input.echoMode: TextInput.Password
        input.passwordCharacter: "•"
        onAccepted: repeat.input.forceActiveFocus()
    }
    OrvaneFormField {
        id: repeat
        objectName: "change-password-repeat"
        label: "再次输入新密码"
        enabled: form.editable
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
        color: Tokens.palette.warning
        font.pixelSize: 13
        font.weight: Font.Medium
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    Row {
        objectName: "change-password-done"
        visible: form.done
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: "密码已修改"
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "check-circle"
            size: 16
            color: Tokens.palette.success
            Accessible.ignored: true
        }
        KitText {
            anchors.verticalCenter: parent.verticalCenter
            text: "密码已修改"
            color: Tokens.palette.success
            font.pixelSize: 13
            font.weight: Font.Medium
            Accessible.ignored: true
        }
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
