import QtQuick
import Orvane.Editor
import Orvane.Orvanes

// "全部批准", after a confirmation; "处理中…" while the run goes on.
V2EditorSoftButton {
    id: root
    required property JoinRequestsController controller

    objectName: "join-requests-approve-all"
    visible: root.controller.showApproveAll
    icon: "✓"
    label: root.controller.approvingAll ? "处理中…" : "全部批准"
    hasAction: !root.controller.approvingAll
    onTriggered: actions.askApproveAll(root.controller.approveAllMessage)

    PageActions {
        id: actions
        context: root
        onChosen: function (action) {
            if (action === "approveAll")
                root.controller.approveAll()
        }
    }
}
