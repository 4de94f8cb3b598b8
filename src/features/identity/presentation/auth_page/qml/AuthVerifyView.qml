import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// E-mail verification: the six-digit code from the mail.
Column {
    id: root

    required property AuthPageController controller
    property bool wide: false

    objectName: "auth-verify"
    spacing: 14

    // A change of view cross-fades in (at once with reduced motion).
    onVisibleChanged: {
        if (!root.visible)
            return
        if (AmbientMotion.enabled) {
            root.opacity = 0
            fadeIn.restart()
        }
        codeField.input.forceActiveFocus()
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
        icon: "envelope-unread"
        Accessible.ignored: true
    }
    Text {
        text: "验证邮箱"
        font.pixelSize: root.wide ? 28 : 25
        font.weight: Font.Bold
        color: Tokens.palette.textPrimary
        textFormat: Text.PlainText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        width: parent.width
        text: "输入邮件中的 6 位验证码。"
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: Tokens.palette.textSecondary
        textFormat: Text.PlainText
    }

    RoundRect {
        objectName: "auth-delivery-failed"
        visible: root.controller.deliveryFailed
        width: parent.width
        height: 44
        radius: 12
        color: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.10)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: failedText.text
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 8
            KitIcon {
                width: 18
                height: 18
                name: "envelope"
                color: Tokens.palette.danger
            }
            Text {
                id: failedText
                text: "验证码邮件发送失败，可立即重发"
                font.pixelSize: 13
                color: Tokens.palette.danger
                textFormat: Text.PlainText
            }
        }
    }

    RoundRect {
        objectName: "auth-verify-address"
        width: parent.width
        height: 44
        radius: 12
        color: Tokens.palette.fill
        Accessible.role: Accessible.StaticText
        Accessible.name: root.controller.verificationEmail
        KitIcon {
            id: atGlyph
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: "at"
            color: Tokens.palette.textSecondary
        }
        KitText {
            anchors.left: atGlyph.right
            anchors.leftMargin: 8
            anchors.right: validity.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.verificationEmail
            font.pixelSize: 14
            color: Tokens.palette.textPrimary
        }
        Text {
            id: validity
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.verificationValidity
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
            textFormat: Text.PlainText
        }
    }

    Text {
        width: parent.width
        text: "验证码只能使用一次，验证成功后即可登录。"
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tokens.palette.textTertiary
        textFormat: Text.PlainText
    }

    V2AuthField {
        id: codeField
        objectName: "auth-verification-code"
        width: parent.width
        label: "验证码"
        hint: "6 位数字"
        digitsOnly: true
        maxLength: 6
        letterSpacing: 6
        value: root.controller.code
        errorText: root.controller.codeError
        onEdited: (text) => root.controller.code = text
        onSubmitted: root.controller.verifyCode()
        tabTarget: verifyButton
    }

    AuthErrorCard {
        objectName: "auth-verify-error"
        visible: root.controller.hasVerificationError
        width: parent.width
        message: root.controller.verificationErrorMessage
        detail: root.controller.verificationErrorDetail
    }

    AuthPrimaryButton {
        id: verifyButton
        objectName: "auth-verify-submit"
        width: parent.width
        label: "验证并进入"
        loadingLabel: "正在验证…"
        loading: root.controller.verifying
        onTapped: root.controller.verifyCode()
    }

    AuthResendRow {
        width: parent.width
        buttonName: "auth-resend"
        lead: root.controller.verifyResendLead
        buttonLabel: root.controller.resendButtonLabel
        canResend: root.controller.canResend
        onResend: root.controller.resendCode()
    }

    AuthFooterHint {
        width: parent.width
        lead: "想换个账号？"
        linkName: "auth-back-login"
        onActivated: {
            root.forceActiveFocus()
            root.controller.backToLogin()
        }
    }
}
