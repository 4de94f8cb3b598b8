import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// What the about page shows of its controller.
Item {
    id: page
    required property AboutController controller
    signal legalDocumentRequested(string documentId)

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
            spacing: 18

            VurireBackRow {}
            VurirePageTitle {
                title: "关于与诊断"
                Accessible.role: Accessible.Heading
                Accessible.name: "关于与诊断"
            }

            GroupedSection {
                width: parent.width
                Accessible.role: Accessible.Grouping
                Accessible.name: "版本"
                OrvaneActionRow {
                    objectName: "about-version"
                    title: "岚驿"
                    icon: "info"
                    value: page.controller.versionLabel
                    chevron: false
                    inert: true
                }
            }

            GroupedSection {
                width: parent.width
                header: "网络"
                Accessible.role: Accessible.Grouping
                Accessible.name: header
                HubSwitchRow {
                    objectName: "account-bypass-system-proxy"
                    title: "直连岚驿（忽略系统代理）"
                    subtitle: page.controller.bypassSubtitle
                    icon: "send"
                    checked: page.controller.bypassProxy
                    onTapped: page.controller.toggleBypassProxy()
                }
                HubCopyRow {
                    objectName: "account-tun-direct-rule"
                    title: "代理分流直连规则"
                    subtitle: page.controller.proxyRule
                    icon: "checklist"
                    copyLabel: "复制直连规则"
                    copyText: page.controller.proxyRule
                }
            }

            GroupedSection {
                width: parent.width
                header: "诊断"
                Accessible.role: Accessible.Grouping
                Accessible.name: header
                HubSwitchRow {
                    objectName: "account-perf-overlay"
                    title: "显示帧率浮层"
                    subtitle: "实时查看渲染帧率"
                    icon: "clock"
                    checked: page.controller.perfOverlay
                    onTapped: page.controller.togglePerfOverlay()
                }
            }

            GroupedSection {
                width: parent.width
                header: "条款与致谢"
                Accessible.role: Accessible.Grouping
                Accessible.name: header
                OrvaneActionRow {
                    objectName: "about-privacy"
                    title: "隐私政策"
                    icon: "lock-reset"
                    onTapped: page.legalDocumentRequested("privacy")
                }
                OrvaneActionRow {
                    objectName: "about-terms"
                    title: "用户协议"
                    icon: "book"
                    onTapped: page.legalDocumentRequested("terms")
                }
                OrvaneActionRow {
                    objectName: "account-credits"
                    title: "开源致谢"
                    icon: "check-circle"
                    onTapped: page.legalDocumentRequested("credits")
                }
            }
        }
    }
}
