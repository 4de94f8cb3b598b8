import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The account deletion dialog's form: what deletion means, the current
// password, its error and 确认注销账号. Closes with true once deleted.
Column {
    id: form
    property OrvaneModalRoute route: null
    property PrivacySecurityController controller: null
    readonly property bool busy: form.controller ? form.controller.deleting : false

    function submit() {
        if (form.controller && !form.busy)
            form.controller.deleteAccount(field.text)
    }

    width: parent ? parent.width : 400
    spacing: 0

    Connections {
        target: form.controller
        function onAccountDeleted() {
            if (form.route)
                form.route.close(true)
        }
    }

    KitText {
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 12
        elide: Text.ElideNone
        text: "注销后将立即清除你的个人资料、好友与黑名单、通知及全部登录会话，并不可撤销。\n"
              + "• 协作历史将以「已注销用户」保留；\n"
              + "• 你创建的岚驿若仍有其他成员，将自动移交最早加入的管理员或成员；仅你一人的岚驿会随账号删除；"
        color: Tokens.palette.textSecondary
        font.pixelSize: 13
        lineHeight: 1.3
    }
    Item {
        width: 1
        height: 12
    }
    OrvaneFormField {
        id: field
        objectName: "delete-account-password"
        label: "当前密码"
        enabled: !form.busy
        input.echoMode: TextInput.Password
        input.passwordCharacter: "•"
        onAccepted: form.submit()
        Component.onCompleted: field.input.forceActiveFocus()
    }
    Item {
        visible: errorText.visible
        width: 1
        height: 10
    }
    KitText {
        id: errorText
        objectName: "delete-account-error"
        visible: form.controller ? form.controller.deleteError !== "" : false
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 3
        text: form.controller ? form.controller.deleteError : ""
        color: Tokens.palette.danger
        font.pixelSize: 13
        font.weight: Font.Medium
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    Item {
        width: 1
        height: 16
    }
    OrvaneButton {
        objectName: "delete-account-submit"
        width: parent.width
        height: 48
        variant: "danger"
        text: "确认注销账号"
        busy: form.busy
        busyLabel: "正在注销…"
        onClicked: form.submit()
    }
}
