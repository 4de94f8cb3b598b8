import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// What the privacy and security page shows of its controller.
Item {
    id: page
    required property PrivacySecurityController controller
    readonly property bool online: page.controller.online
    signal pageRequested(string key)

    PrivacyFlows {
        id: flows
        controller: page.controller
    }
    Connections {
        target: page.controller
        function onAccountDeleted() { flows.unwind(page) }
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
                OrvaneActionRow {
                    objectName: "account-change-password"
                    title: "修改密码"
                    subtitle: "修改后，其它设备需要重新登录"
                    icon: "lock-reset"
                    inert: !page.online
                    chevron: page.online
                    onTapped: flows.changePassword(page)
                }
                OrvaneActionRow {
                    objectName: "account-personal-tokens"
                    title: "个人访问令牌"
                    subtitle: "用于连接本地工具"
                    icon: "terminal"
                    inert: !page.online
                    chevron: page.online
                    onTapped: page.pageRequested("personal-tokens")
                }
                OrvaneActionRow {
                    objectName: "account-delete"
                    title: "注销账号"
                    icon: "trash"
                    destructive: true
                    inert: !page.online
                    onTapped: flows.deleteAccount(page)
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
                HubSwitchRow {
                    objectName: "account-discoverable"
                    title: "允许通过用户 ID 找到我"
                    subtitle: page.controller.discoverableSubtitle
                    icon: "share"
                    checked: page.controller.discoverable
                    inert: !page.online
                    onTapped: page.controller.setDiscoverable(!page.controller.discoverable)
                }
                OrvaneActionRow {
                    objectName: "account-presence-visibility"
                    title: "显示我的在线状态"
                    subtitle: page.controller.presenceDescription
                    value: page.controller.presenceLabel
                    icon: "eye"
                    inert: !page.online
                    chevron: page.online
                    onTapped: flows.pickPresence(page)
                }
                OrvaneActionRow {
                    objectName: "account-blocked-users"
                    title: "黑名单"
                    icon: "blocked"
                    onTapped: page.pageRequested("blocked-users")
                }
            }
        }
    }
}
