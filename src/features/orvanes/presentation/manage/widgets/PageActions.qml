import QtQuick
import Orvane.Widgets

// The pages' dialogs and navigation, which run on promises.
Item {
    id: root
    // The item whose window and navigator carry the dialogs.
    property Item context: parent

    signal chosen(string action, string value)

    function pop() {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (nav)
            nav.maybePop()
    }
    // Asks with a two-button dialog; `chosen(action, value)` follows a yes.
    function ask(action, value, options) {
        OrvaneModals.showOrvaneDialog(root.context, options).then(function (answer) {
            if (answer === true)
                root.chosen(action, value)
        })
    }
    function askRevoke(inviteId: string, code: string) {
        root.ask("revoke", inviteId, {
            title: "撤销邀请码",
            subtitle: "撤销后该邀请码不能再被用于加入岚驿。",
            maxWidth: 420,
            message: "确定撤销邀请码 " + code + "？",
            buttons: [
                { label: "保留", value: false, variant: "ghost" },
                { label: "撤销", value: true, variant: "danger", requireOnline: true }
            ]
        })
    }
    function askLeave(name: string) {
        root.ask("leave", "", {
            title: "退出岚驿",
            subtitle: "退出后需重新受邀才能加入。",
            maxWidth: 440,
            message: "确定退出「" + name + "」？",
            buttons: [
                { label: "取消", value: false, variant: "ghost" },
                { label: "退出岚驿", value: true, variant: "danger", requireOnline: true }
            ]
        })
    }
    function askDelete(name: string) {
        root.ask("delete", "", {
            title: "删除岚驿",
            subtitle: "删除后不可恢复，任务与蓝图将不可访问。",
            maxWidth: 460,
            message: "确定删除「" + name + "」？",
            buttons: [
                { label: "取消", value: false, variant: "ghost" },
                { label: "删除岚驿", value: true, variant: "danger", requireOnline: true }
            ]
        })
    }
    function askApproveAll(message: string) {
        root.confirm("approveAll", "", {
            title: "全部批准",
            message: message,
            confirmLabel: "全部批准",
            destructive: false
        })
    }
    function confirm(action, value, options) {
        OrvaneModals.showOrvaneConfirm(root.context, options).then(function (ok) {
            if (ok === true)
                root.chosen(action, value)
        })
    }
    function sheet(value, sheetData) {
        const actions = sheetData.entries.map(function (e) {
            return { value: e.action, label: e.label, destructive: e.destructive }
        })
        OrvaneModals.showOrvaneActionSheet(root.context, actions, sheetData.title, sheetData.message).then(function (choice) {
            if (choice === "role" && sheetData.confirmRoleChange) {
                // Taking one's own admin rights away asks first.
                root.confirm("role", value, {
                    title: "设为成员",
                    message: "确定将自己设为成员？你将失去管理员权限。",
                    confirmLabel: "设为成员"
                })
            } else if (choice === "role") {
                root.chosen("role", value)
            } else if (choice === "remove") {
                root.confirm("remove", value, {
                    title: "移出岚驿",
                    message: sheetData.removeMessage,
                    confirmLabel: "移出"
                })
            }
        })
    }
}
