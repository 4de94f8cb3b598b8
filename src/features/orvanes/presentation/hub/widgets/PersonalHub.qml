import QtQuick
import Orvane.AppUpdate
import Orvane.Widgets
import Orvane.Orvanes

// The hub's column of the 我的 tab: pending join requests, the settings and
// help entries, and sign-out. Entries open their pages in the tab's detail
// pane under their selection key (the route name is the key).
Column {
    id: hub

    AppUpdateHandle { id: updates }
    objectName: "personal-hub"
    required property PersonalHubController controller

    // A page of this feature for the detail pane.
    signal detailRequested(Component component, string name, string key)
    // A page another feature provides, by its selection key ("account-profile",
    // "appearance", "fun-lab", "compute-usage", "storage-space",
    // "local-direct-bots", "feedback", "macos-setup-guide", "personal-tokens",
    // "blocked-users").
    signal entryRequested(string key)
    signal checkUpdateRequested()
    signal legalDocumentRequested(string documentId)
    // The account profile's avatar change (wired by the shell).
    signal changeAvatarRequested()
    signal logout()

    readonly property bool online: hub.controller.online

    spacing: 18
    width: parent ? parent.width : 340

    function openPrivacy() { hub.detailRequested(privacyPage, "privacy-security", "privacy-security") }
    function openAbout() { hub.detailRequested(aboutPage, "about", "about") }
    function pickRetention() {
        if (!hub.controller.retentionTappable)
            return
        retentionRequest.open(hub)
    }
    OrvaneBottomSheet {
        id: retentionRequest
        content: retentionSheet
        ModalProperty { name: "options"; value: hub.controller.retentionOptions }
        ModalProperty { name: "current"; value: hub.controller.retentionDays }
        onDecided: (days) => {
            if (typeof days === "number")
                hub.controller.chooseRetention(days)
        }
    }

    // Pending join requests: nothing while loading, failed or empty.
    GroupedSection {
        objectName: "my-join-requests"
        visible: hub.controller.hasPendingRequests
        width: parent.width
        header: "等待审批"
        Accessible.role: Accessible.Grouping
        Accessible.name: header
        Repeater {
            model: hub.controller.pendingRequests
            delegate: GroupedRow {
                id: requestRow
                required property string requestId
                required property string orvaneName
                objectName: "my-join-request-" + requestRow.requestId
                width: parent ? parent.width : 0
                title: requestRow.orvaneName
                subtitle: "通过后会在通知里告诉你"
                icon: "clock"
                chevron: false
                trailing: Component {
                    V2Pill {
                        label: "等待审批"
                    }
                }
            }
        }
    }

    GroupedSection {
        width: parent.width
        header: "设置"
        Accessible.role: Accessible.Grouping
        Accessible.name: header
        OrvaneActionRow {
            objectName: "account-profile"
            title: "账号与资料"
            icon: "edit"
            iconColor: "white"
            iconTile: "#4C6FFF"
            value: hub.controller.signedIn ? hub.controller.name : ""
            onTapped: hub.entryRequested("account-profile")
        }
        OrvaneActionRow {
            objectName: "account-theme"
            title: "外观"
            icon: "palette"
            iconColor: "white"
            iconTile: "#7A4DFF"
            value: hub.controller.appearanceValue
            onTapped: hub.entryRequested("appearance")
        }
        OrvaneActionRow {
            objectName: "account-fun-lab"
            title: "不要点"
            icon: "do-not-touch"
            iconColor: "white"
            iconTile: "#F59E0B"
            onTapped: hub.entryRequested("fun-lab")
        }
        GroupedRow {
            objectName: "account-notification-retention"
            title: "通知保留期"
            icon: "clock"
            iconColor: "white"
            iconTile: "#FF3B30"
            value: hub.controller.retentionValue
            tappable: hub.controller.retentionTappable
            onClicked: hub.pickRetention()
        }
        OrvaneActionRow {
            objectName: "account-privacy"
            title: "隐私与安全"
            icon: "lock-reset"
            iconColor: "white"
            iconTile: "#2F6BFF"
            onTapped: hub.openPrivacy()
        }
        OrvaneActionRow {
            objectName: "account-compute-usage"
            title: "算力与用量"
            icon: "checklist"
            iconColor: "white"
            iconTile: "#FF9F0A"
            onTapped: hub.entryRequested("compute-usage")
        }
        OrvaneActionRow {
            objectName: "account-storage-space"
            title: "存储空间"
            icon: "storage"
            iconColor: "white"
            iconTile: "#00A8A8"
            onTapped: hub.entryRequested("storage-space")
        }
        OrvaneActionRow {
            objectName: "account-legacy-local-direct-bots"
            visible: hub.controller.showLegacyLocalBots
            title: "旧版端侧 Bot"
            subtitle: "仅本机保留的旧对话与配置"
            icon: "terminal"
            iconColor: "white"
            iconTile: "#00B386"
            onTapped: hub.entryRequested("local-direct-bots")
        }
    }

    GroupedSection {
        width: parent.width
        header: "帮助"
        Accessible.role: Accessible.Grouping
        Accessible.name: header
        OrvaneActionRow {
            objectName: "account-guide-rules"
            title: "使用说明"
            icon: "book"
            iconColor: "white"
            iconTile: "#4F46E5"
            onTapped: hub.controller.openGuide()
        }
        OrvaneActionRow {
            objectName: "account-feedback"
            title: "意见反馈"
            icon: "envelope"
            iconColor: "white"
            iconTile: "#00B386"
            onTapped: hub.entryRequested("feedback")
        }
        OrvaneActionRow {
            objectName: "account-check-update"
            title: "检查更新"
            icon: "refresh"
            iconColor: "white"
            iconTile: "#FF8A00"
            value: hub.controller.versionLabel
            onTapped: {
                hub.checkUpdateRequested()
                if (updates.controller)
                    updates.controller.manualCheck()
            }
        }
        OrvaneActionRow {
            objectName: "account-macos-setup-guide"
            title: "系统权限与安装检查"
            icon: "check-circle"
            iconColor: "white"
            iconTile: "#0A84FF"
            onTapped: hub.entryRequested("macos-setup-guide")
        }
        OrvaneActionRow {
            objectName: "account-about"
            title: "关于与诊断"
            icon: "info"
            iconColor: "white"
            iconTile: "#8A8F9C"
            onTapped: hub.openAbout()
        }
    }

    GroupedSection {
        width: parent.width
        Accessible.role: Accessible.Grouping
        Accessible.name: "退出登录"
        OrvaneActionRow {
            objectName: "account-logout"
            title: "退出登录"
            icon: "logout"
            destructive: true
            onTapped: hub.logout()
        }
    }

    Component {
        id: retentionSheet
        HubChoiceSheet {
            sheetTitle: "通知保留期"
            sheetSubtitle: "超过这段时间的通知会自动清除。"
            heightLimit: 0.6
        }
    }
    Component {
        id: privacyPage
        PrivacySecurityPage {
            onPageRequested: function (key) { hub.entryRequested(key) }
        }
    }
    Component {
        id: aboutPage
        OrvaneAboutPage {
            onLegalDocumentRequested: function (documentId) { hub.legalDocumentRequested(documentId) }
        }
    }
}
