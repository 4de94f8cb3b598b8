import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// 隐私与安全: the password, personal tokens and account deletion, then
// discoverability, presence visibility and the block list. Every value comes
// from the session's profile; the rows that change the account wait for the
// network.
Item {
    id: page
    objectName: "PrivacySecurityPage"
    readonly property PrivacySecurityController controller: handle.controller
    readonly property bool online: page.controller ? page.controller.online : false
    // A page another feature provides: "personal-tokens" or "blocked-users".
    signal pageRequested(string key)

    PrivacySecurityHandle {
        id: handle
    }
    OrvanePageCloser {
        id: closer
    }
    Connections {
        target: page.controller
        // The session is gone: unwind to the first page; the gate shows sign-in.
        function onAccountDeleted() {
            const nav = OrvaneModals.navigatorOf(page)
            while (nav && nav.pop()) {
            }
        }
    }

    function pickPresence() {
        if (!page.controller || !page.online)
            return
        OrvaneModals.showOrvaneBottomSheet(page, presenceSheet, {
            options: page.controller.presenceOptions,
            current: page.controller.presence
        }).then(function (name) {
            if (typeof name === "string" && page.controller)
                page.controller.choosePresence(name)
        })
    }
    function changePassword() {
        if (!page.controller || !page.online)
            return
        page.controller.resetPasswordForm()
        OrvaneModals.showOrvaneDialog(page, {
            title: "修改密码",
            subtitle: "修改后其他设备需重新登录",
            maxWidth: 440,
            content: passwordForm,
            contentProperties: { controller: page.controller }
        })
    }
    function deleteAccount() {
        if (!page.controller || !page.online)
            return
        page.controller.resetDeleteForm()
        OrvaneModals.showOrvaneDialog(page, {
            title: "注销账号",
            subtitle: "此操作不可撤销，请谨慎确认。",
            maxWidth: 440,
            content: deleteForm,
            contentProperties: { controller: page.controller }
        })
    }

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 24 + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            x: Math.max(20, (flick.width - 1200) / 2)
            width: Math.min(1200, flick.width - 40)
            topPadding: 12
            spacing: 16

            VurireBackRow {}
            VurirePageTitle {
                title: "隐私与安全"
                Accessible.role: Accessible.Heading
                Accessible.name: "隐私与安全"
            }

            GroupedSection {
                width: parent.width
                header: "账号安全"
                Accessible.role: Accessible.Grouping
                Accessible.name: header
                GroupedRow {
                    objectName: "account-change-password"
                    title: "修改密码"
                    subtitle: "修改后，其它设备需要重新登录"
                    icon: "lock-reset"
                    tapAction: page.online ? function () { page.changePassword() } : null
                }
                GroupedRow {
                    objectName: "account-personal-tokens"
                    title: "个人访问令牌"
                    subtitle: "用于连接本地工具"
                    icon: "terminal"
                    tapAction: page.online ? function () { page.pageRequested("personal-tokens") } : null
                }
                GroupedRow {
                    objectName: "account-delete"
                    title: "注销账号"
                    icon: "trash"
                    destructive: true
                    tapAction: page.online ? function () { page.deleteAccount() } : null
                }
            }

            Item {
                width: 1
                height: 2
            }

            GroupedSection {
                width: parent.width
                header: "好友与隐私"
                Accessible.role: Accessible.Grouping
                Accessible.name: header
                GroupedRow {
                    id: discoverableRow
                    objectName: "account-discoverable"
                    readonly property bool shown: page.controller ? page.controller.discoverable : true
                    title: "允许通过用户 ID 找到我"
                    subtitle: page.controller ? page.controller.discoverableSubtitle : "可通过用户 ID 搜到你"
                    icon: "share"
                    chevron: false
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: discoverableRow.shown
                    tapAction: page.online ? function () { page.controller.setDiscoverable(!discoverableRow.shown) } : null
                    trailing: Component {
                        HubSwitch {
                            value: page.controller ? page.controller.discoverable : true
                            interactive: page.online
                        }
                    }
                }
                GroupedRow {
                    objectName: "account-presence-visibility"
                    title: "显示我的在线状态"
                    subtitle: page.controller ? page.controller.presenceDescription : ""
                    value: page.controller ? page.controller.presenceLabel : "好友"
                    icon: "eye"
                    tapAction: page.online ? function () { page.pickPresence() } : null
                }
                GroupedRow {
                    objectName: "account-blocked-users"
                    title: "黑名单"
                    icon: "blocked"
                    tapAction: function () { page.pageRequested("blocked-users") }
                }
            }
        }
    }

    Component {
        id: presenceSheet
        HubChoiceSheet {
            sheetTitle: "显示我的在线状态"
            sheetSubtitle: "仅显示在线与最近上线，不含已读回执"
            heightLimit: 0.55
        }
    }
    Component {
        id: passwordForm
        ChangePasswordForm {}
    }
    Component {
        id: deleteForm
        DeleteAccountForm {}
    }
}
