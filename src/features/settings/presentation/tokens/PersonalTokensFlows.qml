import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The tokens page's dialogs: the create form and the revocation question.
// The created token is shown by the form's controller itself, on the
// window's root navigator.
QtObject {
    id: flows
    property PersonalTokensController controller: null

    readonly property Component createForm: Component {
        PatCreateFormView {}
    }
    readonly property Component createActions: Component {
        PatCreateFormActions {}
    }
    readonly property Component revokeButtons: Component {
        PatRevokeButtons {}
    }

    function create(context: Item) {
        if (!flows.controller || !flows.controller.prepareCreate())
            return
        flows.createDialog.open(context)
    }
    readonly property OrvaneDialog createDialog: OrvaneDialog {
        title: "新建访问令牌"
        subtitle: "用于本地工具直连岚驿"
        maxWidth: 480
        content: flows.createForm
        actions: flows.createActions
        ModalProperty { name: "form"; value: flows.controller ? flows.controller.createForm : null }
    }

    function revoke(context: Item, tokenId: string, name: string) {
        if (!flows.controller || flows.controller.busy)
            return
        flows.revokeDialog.key = tokenId
        flows.revokeDialog.subtitle = "吊销「" + name + "」后将立即失效。"
        flows.revokeDialog.open(context)
    }
    readonly property OrvaneDialog revokeDialog: OrvaneDialog {
        title: "吊销访问令牌？"
        maxWidth: 400
        actions: flows.revokeButtons
        onDecided: (value) => {
            if (value === true && flows.controller)
                flows.controller.revoke(flows.revokeDialog.key)
        }
    }
}
