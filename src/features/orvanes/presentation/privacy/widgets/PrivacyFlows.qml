import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The privacy page's sheets and dialogs: presence visibility, the password
// change and the account deletion, each handing its outcome to the controller.
QtObject {
    id: flows
    property PrivacySecurityController controller: null

    readonly property Component presenceSheet: Component {
        HubChoiceSheet {
            sheetTitle: "显示我的在线状态"
            sheetSubtitle: "仅显示在线与最近上线，不含已读回执"
            heightLimit: 0.55
        }
    }
    readonly property Component passwordForm: Component {
        ChangePasswordForm {}
    }
    readonly property Component deleteForm: Component {
        DeleteAccountForm {}
    }

    function pickPresence(context: Item) {
        if (!flows.controller || !flows.controller.online)
            return
        flows.presenceRequest.open(context)
    }
    readonly property OrvaneBottomSheet presenceRequest: OrvaneBottomSheet {
        content: flows.presenceSheet
        ModalProperty { name: "options"; value: flows.controller ? flows.controller.presenceOptions : undefined }
        ModalProperty { name: "current"; value: flows.controller ? flows.controller.presence : undefined }
        onDecided: (name) => {
            if (typeof name === "string" && flows.controller)
                flows.controller.choosePresence(name)
        }
    }
    function changePassword(context: Item) {
        if (!flows.controller || !flows.controller.online)
            return
        if (flows.controller.resetPasswordForm())
            flows.passwordDialog.open(context)
    }
    readonly property OrvaneDialog passwordDialog: OrvaneDialog {
        title: "修改密码"
        subtitle: "修改后其他设备需重新登录"
        maxWidth: 440
        content: flows.passwordForm
        ModalProperty { name: "controller"; value: flows.controller }
    }
    function deleteAccount(context: Item) {
        if (!flows.controller || !flows.controller.online)
            return
        flows.controller.resetDeleteForm()
        flows.deleteDialog.open(context)
    }
    readonly property OrvaneDialog deleteDialog: OrvaneDialog {
        title: "注销账号"
        subtitle: "此操作不可撤销，请谨慎确认。"
        maxWidth: 440
        content: flows.deleteForm
        ModalProperty { name: "controller"; value: flows.controller }
    }
    // The session is gone: unwind to the first page; the gate shows sign-in.
    // Page by page, while `context` still lies in the navigator (its page
    // goes only once its closing has run).
    function unwind(context: Item) {
        if (!OrvaneModals.navigatorOf(context))
            return
        if (OrvaneModals.navigatorOf(context).pop())
            flows.unwind(context)
    }
}
