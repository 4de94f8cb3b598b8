import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// What the bots page shows of its controller.
Item {
    id: root
    required property OrvaneBotsPageController controller
    required property string orvaneId
    property string orvaneName: ""
    property Component createPage: null
    property Component hostConsolePage: null

    function openDetail(botId: string) {
        if (!OrvaneModals.navigatorOf(root))
            return
        detailBot.value = botId
        detailRoute.push(root)
    }
    // A page closed after a change reloads the list.
    OrvanePush {
        id: detailRoute
        pageComponent: detailPage
        name: "orvane-bot-detail"
        ModalProperty { name: "orvaneId"; value: root.orvaneId }
        ModalProperty { name: "orvaneName"; value: root.orvaneName }
        ModalProperty { id: detailBot; name: "botId" }
        onDecided: (changed) => {
            if (changed === true)
                root.controller.afterChange()
        }
    }
    function openCreate() {
        if (!OrvaneModals.navigatorOf(root) || !root.createPage || !root.controller.canCreate)
            return
        createRoute.push(root)
    }
    OrvanePush {
        id: createRoute
        pageComponent: root.createPage
        name: "create-orvane-bot"
        ModalProperty { name: "orvaneId"; value: root.orvaneId }
        ModalProperty { name: "orvaneName"; value: root.orvaneName }
        ModalProperty { name: "orvaneSandboxEnabled"; value: root.controller.sandboxEnabled }
        ModalProperty { name: "byokSupported"; value: root.controller.byokSupported }
        ModalProperty { name: "canCreateLocalBridgeBot"; value: root.controller.canCreateLocalBridgeBot }
        ModalProperty { name: "hostConsolePage"; value: root.hostConsolePage }
        onDecided: (changed) => {
            if (changed === true)
                root.controller.afterChange()
        }
    }
    function openHostConsole() {
        if (OrvaneModals.navigatorOf(root) && root.hostConsolePage)
            hostConsoleRoute.push(root)
    }
    OrvanePush {
        id: hostConsoleRoute
        pageComponent: root.hostConsolePage
        name: "local-host-console"
    }
    function goBack() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function pickDefaultDutyBot() {
        dutySheet.items = root.controller.dutySheetActions()
        dutySheet.open(root)
    }
    OrvaneActionSheet {
        id: dutySheet
        title: "默认值班 Bot"
        onDecided: (answer) => {
            if (typeof answer === "string" && answer !== "")
                root.controller.chooseDefaultDutyBot(answer)
        }
    }

    Flickable {
        id: scroller
        objectName: "orvane-bots-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 16 + 28
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "岚驿 Bot"
                subtitle: root.orvaneName
                count: root.controller.hasList ? root.controller.botCount : 0
                Accessible.name: "岚驿 Bot"
            }
            Item { width: 1; height: 16 }

            GroupedSection {
                visible: root.controller.showLocalHostBanner
                width: parent.width
                GroupedRow {
                    objectName: "orvane-local-host-status-banner"
                    // Until the local hosts are known to this client, the
                    // banner reads as its checking state.
                    title: root.controller.online ? "本机引擎" : "本机已离线"
                    subtitle: root.controller.online ? "正在检查…" : "联网后自动同步"
                    value: root.controller.online ? "检测中" : "离线"
                    icon: "terminal"
                    iconColor: Tokens.palette.textSecondary
                    tappable: root.hostConsolePage
                    onClicked: root.openHostConsole()
                }
            }
            Item { width: 1; height: root.controller.showLocalHostBanner ? 14 : 0 }

            GroupedSection {
                visible: root.controller.showLockNotice
                width: parent.width
                GroupedRow {
                    objectName: "local-bridge-lock-notice"
                    title: "单人岚驿保护已开启"
                    subtitle: "移除本地或端侧 Bot 后恢复"
                    icon: "lock-reset"
                    iconColor: Tokens.palette.textSecondary
                }
            }
            Item { width: 1; height: root.controller.showLockNotice ? 14 : 0 }

            GroupedSection {
                visible: root.controller.showDefaultDutyRow
                width: parent.width
                header: "大厅默认路由"
                GroupedRow {
                    objectName: "default-duty-bot-row"
                    title: "默认值班 Bot"
                    icon: "group"
                    iconColor: Tokens.palette.accent
                    value: root.controller.defaultDutyText
                    tappable: root.controller.online && !root.controller.savingDefault.busy
                    onClicked: root.pickDefaultDutyBot()
                }
            }
            Item { width: 1; height: root.controller.showDefaultDutyRow ? 14 : 0 }

            Item {
                visible: root.controller.pageLoading && !root.controller.hasList
                width: parent.width
                height: 48 + 48 + 40
                OrvanePageLoading {
                    anchors.fill: parent
                    label: "正在加载…"
                }
            }
            V2ErrorState {
                visible: root.controller.failed
                width: parent.width
                error: root.controller.errorInfo
                title: "没有加载出来"
                onRetry: root.controller.reload()
            }
            GroupedSection {
                visible: root.controller.hasList && root.controller.botCount === 0
                width: parent.width
                GroupedRow {
                    objectName: "bot-empty-row"
                    title: "还没有岚驿 Bot"
                    subtitle: root.controller.emptySubtitle
                    icon: "plus"
                    iconColor: Tokens.palette.accent
                    tappable: root.controller.canCreate && root.createPage
                    onClicked: root.openCreate()
                }
            }
            BotListCard {
                visible: root.controller.hasList && root.controller.botCount > 0
                width: parent.width
                rows: root.controller.rows
                onOpened: function (botId) { root.openDetail(botId) }
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: true
        // Spins while a load runs; takes no tap meanwhile.
        refreshable: true
        onRefreshTapped: {
            if (!root.controller.pageLoading && !root.controller.refreshing)
                root.controller.reload()
        }
        refreshing: root.controller.refreshing
        onBack: root.goBack()

        V2EditorPrimaryButton {
            objectName: "create-bot-button"
            label: "新建 Bot"
            busyLabel: "处理中…"
            hasAction: root.controller.canCreate && !!root.createPage
            onTriggered: root.openCreate()
        }
    }

    Component {
        id: detailPage
        OrvaneBotDetailPage {}
    }
}
