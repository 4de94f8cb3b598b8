import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// "全部批准", after a confirmation.
OrvaneButton {
    id: root
    required property JoinRequestsController controller

    objectName: "join-requests-approve-all"
    visible: root.controller.showApproveAll
    text: "✓ 全部批准"
    busy: root.controller.approvingAll
    Accessible.name: root.controller.approvingAll ? "处理中…" : "全部批准"
    pressAction: function () { actions.askApproveAll(root.controller.approveAllMessage) }

    PageActions {
        id: actions
        context: root
        onChosen: function (action) {
            if (action === "approveAll")
                root.controller.approveAll()
        }
    }
}
