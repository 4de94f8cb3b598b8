import QtQuick
import Orvane.Design
import Orvane.Identity

// Password reset: the address first, then the code and the new password.
Column {
    id: root

    required property AuthPageController controller
    property bool wide: false
    readonly property bool secondStage: root.controller.resetCodeSent

    objectName: "auth-reset"
    spacing: 14

    // A change of view cross-fades in (at once with reduced motion).
    onVisibleChanged: {
        if (!root.visible)
            return
        if (AmbientMotion.enabled) {
            root.opacity = 0
            fadeIn.restart()
        }
        emailField.input.forceActiveFocus()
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

    AuthIconBadge {
        icon: "lock-reset"
        Accessible.ignored: true
    }
    Text {
        text: root.secondStage ? "重置密码" : "找回密码"
        font.pixelSize: root.wide ? 28 : 25
        font.weight: Font.Bold
        color: Tokens.palette.textPrimary
        textFormat: Text.PlainText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: parent.width
        text: root.secondStage ? "输入邮件中的 6 位重置码并设置新密码。" : "输入注册邮箱，我们会发送重置码。"
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: Tokens.palette.textSecondary
        textFormat: Text.PlainText
    }

    V2AuthField {
        id: emailField
        objectName: "auth-reset-email"
        width: parent.width
        label: "邮箱"
        hint: "name@example.com"
        emailKeyboard: true
        fieldEnabled: !root.secondStage
        value: root.controller.email
        onEdited: (text) => root.controller.email = text
        onSubmitted: {
            if (root.secondStage)
                codeField.forceActiveFocus()
            else
                root.controller.sendReset()
        }
    }

    V2AuthField {
        id: codeField
        objectName: "auth-reset-code"
        visible: root.secondStage
        width: parent.width
        label: "重置码"
        hint: "6 位数字"
        digitsOnly: true
        maxLength: 6
        letterSpacing: 6
        value: root.controller.code
        onEdited: (text) => root.controller.code = text
        onSubmitted: newPasswordField.forceActiveFocus()
        tabTarget: newPasswordField
    }

    V2AuthField {
        id: newPasswordField
        objectName: "auth-new-password"
        visible: root.secondStage
        width: parent.width
        label: "新密码"
        hint: "至少 8 位"
        password: true
        obscure: true
        value: root.controller.newPassword
        onEdited: (text) => root.controller.newPassword = text
        onSubmitted: root.controller.submitReset()
        tabTarget: resetButton
    }

    AuthErrorCard {
        objectName: "auth-reset-error"
        visible: root.controller.hasResetError
        width: parent.width
        message: root.controller.resetErrorMessage
        detail: root.controller.resetErrorDetail
    }

    AuthPrimaryButton {
        id: resetButton
        objectName: "auth-reset-submit"
        width: parent.width
        label: root.secondStage ? "重置密码" : "发送重置码"
        loadingLabel: "处理中…"
        loading: root.controller.resetBusy
        onTapped: {
            if (root.secondStage)
                root.controller.submitReset()
            else
                root.controller.sendReset()
        }
    }

    AuthResendRow {
        visible: root.secondStage
        width: parent.width
        buttonName: "auth-reset-resend"
        lead: root.controller.resetResendLead
        buttonLabel: root.controller.resendButtonLabel
        canResend: root.controller.canResend
        onResend: root.controller.resendReset()
    }

    AuthFooterHint {
        width: parent.width
        linkName: "auth-reset-back"
        onActivated: {
            root.forceActiveFocus()
            root.controller.backToLoginFromReset()
        }
    }
}
