import QtQuick
import Orvane.Design
import Orvane.Identity

// The sign-in and registration form.
Column {
    id: root

    required property AuthPageController controller
    signal legalDocumentRequested(string documentId)

    objectName: "auth-main"
    spacing: 16

    // A change of view cross-fades in (at once with reduced motion).
    onVisibleChanged: {
        if (!root.visible)
            return
        if (AmbientMotion.enabled) {
            root.opacity = 0
            fadeIn.restart()
        }
    }
    NumberAnimation {
        id: fadeIn
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: 240
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1]
    }

    AuthModeSegmented {
        width: parent.width
        registerMode: root.controller.registerMode
        onPicked: (reg) => root.controller.switchMode(reg)
    }

    Item {
        width: parent.width
        height: root.controller.registerMode ? nameField.implicitHeight : 0
        clip: true
        Behavior on height {
            enabled: AmbientMotion.accents
            NumberAnimation { duration: 280; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1] }
        }
        V2AuthField {
            id: nameField
            objectName: "auth-display-name"
            visible: root.controller.registerMode
            width: parent.width
            label: "显示名"
            hint: "例如：林小满"
            value: root.controller.displayName
            errorText: root.controller.displayNameError
            onEdited: (text) => root.controller.displayName = text
            onSubmitted: emailField.forceActiveFocus()
            tabTarget: emailField
        }
        Item {
            objectName: "auth-no-name"
            visible: !root.controller.registerMode
        }
    }

    V2AuthField {
        id: emailField
        objectName: "auth-email"
        width: parent.width
        label: "邮箱"
        hint: "name@example.com"
        emailKeyboard: true
        value: root.controller.email
        errorText: root.controller.emailError
        onEdited: (text) => root.controller.email = text
        onSubmitted: passwordField.forceActiveFocus()
        tabTarget: passwordField
    }

    V2AuthField {
        id: passwordField
        objectName: "auth-password"
        width: parent.width
        label: "密码"
        hint: root.controller.registerMode ? "至少 8 位" : "输入密码"
        password: true
        obscure: root.controller.passwordHidden
        value: root.controller.password
        errorText: root.controller.passwordError
        onEdited: (text) => root.controller.password = text
        onSubmitted: root.controller.submit()
        tabTarget: submitButton
        eyeToggle: true
        onEyeToggled: root.controller.togglePasswordHidden()
    }

    AuthErrorCard {
        objectName: "auth-form-error"
        visible: root.controller.hasFormError
        width: parent.width
        message: root.controller.formErrorMessage
        detail: root.controller.formErrorDetail
    }

    AuthPrimaryButton {
        id: submitButton
        objectName: "auth-submit"
        width: parent.width
        label: root.controller.registerMode ? "创建账号" : "登录"
        loadingLabel: "正在核验…"
        loading: root.controller.busy
        onTapped: root.controller.submit()
    }

    Item {
        objectName: "auth-legal-consent"
        visible: root.controller.registerMode
        width: parent.width
        height: 20
        Row {
        anchors.centerIn: parent
        Text {
            text: "创建账号即表示你同意"
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
            textFormat: Text.PlainText
        }
        AuthLink {
            objectName: "auth-legal-terms"
            text: "《用户协议》"
            onActivated: root.legalDocumentRequested("terms")
        }
        Text {
            text: "和"
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
            textFormat: Text.PlainText
        }
        AuthLink {
            objectName: "auth-legal-privacy"
            text: "《隐私政策》"
            onActivated: root.legalDocumentRequested("privacy")
        }
        }
    }

    Item {
        visible: !root.controller.registerMode
        width: parent.width
        height: 24
        AuthLink {
            objectName: "auth-forgot"
            anchors.centerIn: parent
            text: "忘记密码？"
            onActivated: {
                root.forceActiveFocus()
                root.controller.openForgot()
            }
        }
    }
}
