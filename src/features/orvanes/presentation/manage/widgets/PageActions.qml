import QtQuick
import Orvane.Widgets

// The pages' dialogs and navigation.
Item {
    id: root
    // The item whose window and navigator carry the dialogs.
    property Item context: parent

    signal chosen(string action, string value)

    function pop() {
        if (OrvaneModals.navigatorOf(root.context))
            OrvaneModals.navigatorOf(root.context).maybePop()
    }
    // Asks with a two-button dialog; `chosen(action, value)` follows a yes.
    function ask(action: string, value: string, title: string, subtitle: string, maxWidth: real, message: string,
                 keepLabel: string, yesLabel: string) {
        askDialog.title = title
        askDialog.subtitle = subtitle
        askDialog.maxWidth = maxWidth
        askDialog.message = message
        askKeep.label = keepLabel
        askYes.label = yesLabel
        askDialog.key = action
        askDialog.tag = value
        askDialog.open(root.context)
    }
    OrvaneDialog {
        id: askDialog
        ModalEntry { id: askKeep; value: false; variant: "ghost" }
        ModalEntry { id: askYes; value: true; variant: "danger"; requireOnline: true }
        onConfirmed: root.chosen(askDialog.key, askDialog.tag)
    }
    function askRevoke(inviteId: string, code: string) {
        root.ask("revoke", inviteId, "撤销邀请码", "撤销后该邀请码不能再被用于加入岚驿。", 420,
                 "确定撤销邀请码 " + code + "？", "保留", "撤销")
    }
    function askLeave(name: string) {
        root.ask("leave", "", "退出岚驿", "退出后需重新受邀才能加入。", 440, "确定退出「" + name + "」？",
                 "取消", "退出岚驿")
    }
    function askDelete(name: string) {
        root.ask("delete", "", "删除岚驿", "删除后不可恢复，任务与蓝图将不可访问。", 460, "确定删除「" + name + "」？",
                 "取消", "删除岚驿")
    }
    function askApproveAll(message: string) {
        root.confirm("approveAll", "", "全部批准", message, "全部批准", false)
    }
    function confirm(action: string, value: string, title: string, message: string, confirmLabel: string,
                     destructive: bool) {
        confirmDialog.title = title
        confirmDialog.message = message
        confirmDialog.confirmLabel = confirmLabel
        confirmDialog.destructive = destructive
        confirmDialog.key = action
        confirmDialog.tag = value
        confirmDialog.open(root.context)
    }
    OrvaneConfirm {
        id: confirmDialog
        onConfirmed: root.chosen(confirmDialog.key, confirmDialog.tag)
    }
    // A member's action sheet: `sheetData` is the members controller's
    // sheetFor(), kept for the answer; its title, message and entries come
    // apart, as a compiled function cannot read a member of a value-type
    // argument.
    function sheet(value: string, title: string, message: string, entries: var, sheetData: memberSheetView) {
        memberSheet.items = entries
        memberSheet.title = title
        memberSheet.message = message
        memberSheet.key = value
        memberSheet.tag = sheetData
        memberSheet.open(root.context)
    }
    OrvaneActionSheet {
        id: memberSheet
        onDecided: (choice) => {
            const value = memberSheet.key
            const sheetData = memberSheet.tag
            if (choice === "role" && sheetData.confirmRoleChange) {
                // Taking one's own admin rights away asks first.
                root.confirm("role", value, "设为成员", "确定将自己设为成员？你将失去管理员权限。", "设为成员", true)
            } else if (choice === "role") {
                root.chosen("role", value)
            } else if (choice === "remove") {
                root.confirm("remove", value, "移出岚驿", sheetData.removeMessage, "移出", true)
            }
        }
    }
}
