import QtQuick
import QtQuick.Controls.Basic
import Orvane.Orvanes

// "全部批准", after a confirmation.
Button {
    id: root
    property JoinRequestsController controller: null

    objectName: "join-requests-approve-all"
    visible: root.controller !== null && root.controller.showApproveAll
    text: root.controller && root.controller.approvingAll ? "处理中…" : "✓ 全部批准"
    enabled: root.controller !== null && !root.controller.approvingAll
    activeFocusOnTab: true
    Accessible.name: root.controller && root.controller.approvingAll ? "处理中…" : "全部批准"
    onClicked: if (root.controller) actions.askApproveAll(root.controller.approveAllMessage)

    PageActions {
        id: actions
        context: root
        onChosen: function (action) {
            if (action === "approveAll" && root.controller)
                root.controller.approveAll()
        }
    }
}
