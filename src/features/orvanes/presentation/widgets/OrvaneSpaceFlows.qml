import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The create and join flows of the space pages: their dialogs one after the
// other, then the controller's request.
QtObject {
    id: flows
    property OrvaneListPageController controller: null
    readonly property OrvaneListPageComponents components: OrvaneListPageComponents {
        id: components
    }

    // Where the create flow's second dialog opens.
    property Item createContext: null
    function createOrvane(context: Item) {
        if (!flows.controller)
            return
        flows.createContext = context
        flows.nameDialog.open(context)
    }
    readonly property OrvaneDialog nameDialog: OrvaneDialog {
        title: "新建岚驿"
        subtitle: "创建后你成为所有者，可以邀请同伴加入。"
        maxWidth: 420
        content: components.nameForm
        ModalProperty { name: "controller"; value: flows.controller }
        onDecided: (name) => {
            if (typeof name !== "string" || !flows.controller)
                return
            flows.approvalDialog.key = name
            flows.approvalDialog.open(flows.createContext)
        }
    }
    readonly property OrvaneDialog approvalDialog: OrvaneDialog {
        title: "加入审批"
        subtitle: "新成员凭邀请码入驿前是否需要批准"
        maxWidth: 460
        content: components.approvalForm
        onDecided: (choice) => {
            if ((choice === true || choice === false) && flows.controller)
                flows.controller.create(flows.approvalDialog.key, choice)
        }
    }
    function joinOrvane(context: Item) {
        if (!flows.controller)
            return
        flows.joinDialog.open(context)
    }
    readonly property OrvaneDialog joinDialog: OrvaneDialog {
        title: "凭邀请码加入"
        subtitle: "输入 8 位邀请码（7 天内有效）"
        maxWidth: 420
        content: components.joinForm
        ModalProperty { name: "controller"; value: flows.controller }
        onDecided: (result) => {
            if (result && typeof result.code === "string" && flows.controller)
                flows.controller.join(result.code, result.note)
        }
    }
    // The all-spaces page, for a detail pane.
    function allOrvanesPage(): Component {
        return components.allOrvanes
    }
}
