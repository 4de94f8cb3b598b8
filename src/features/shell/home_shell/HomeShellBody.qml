pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell
import Orvane.Tasks
import Orvane.Transfer

// The home shell's content: four tabs, each a master/detail split, switched
// by the navigation rail (wide windows) or the floating bottom bar.
Item {
    id: shell

    required property HomeShellController controller

    // What the controller opens pages with and anchors its dialogs on.
    Component.onCompleted: {
        shell.controller.view = shell
        shell.controller.tour = shellTour
        shell.controller.taskDetailPage = taskDetailPage
        shell.controller.createTaskPage = createTaskPage
        shell.controller.appearancePage = appearancePage
        shell.controller.localHostConsolePage = hostConsolePage
        shell.controller.remindersHubPage = remindersHubPage
        shell.controller.chatPage = chatPage
        shell.controller.managePage = managePage
        shell.controller.joinRequestsPage = joinRequestsPage
        shell.controller.ticketWalletPage = ticketWalletPage
    }
    Binding {
        target: shell.controller
        property: "windowWidth"
        value: shell.width
    }

    // The pages the controller opens, each compiled when first opened.
    TaskDetailPageComponent { id: taskDetailPage }
    TaskCreatePageComponent { id: createTaskPage }
    AppearancePageComponent { id: appearancePage }
    HostConsolePageComponent { id: hostConsolePage }
    RemindersHubPageComponent { id: remindersHubPage }
    ChatRoomPageComponent { id: chatPage }
    SpaceManagePageComponent { id: managePage }
    JoinRequestsPageComponent { id: joinRequestsPage }
    TicketWalletPageComponent { id: ticketWalletPage }
    // The system back action closes the current tab's detail first.
    Keys.onBackPressed: function (event) { event.accepted = shell.controller.back() }
    Keys.onEscapePressed: function (event) { event.accepted = shell.controller.back() }

    OrvaneBackdrop {
        anchors.fill: parent
        visible: shell.controller.signedIn

        // The ambient ocean under the rail and the tabs, for the modes 主页面
        // and 全部页面.
        AmbientOceanLayer {
            anchors.fill: parent
        }

        V2NavRail {
            id: rail
            visible: shell.controller.wide
            height: parent.height
            selectedIndex: shell.controller.currentTab
            items: shell.controller.tabs
            initial: shell.controller.initial
            offline: !shell.controller.online
            hostConnected: shell.controller.hostConnected
            runningBots: shell.controller.runningBots
            onSelected: function (index) { shell.controller.selectTab(index) }
            onPublish: shell.controller.publishTask()
            onGoToSpaces: shell.controller.switchTab(3)
            onOpenLocalHost: shell.controller.openLocalHostConsole()
            onOpenAppearance: shell.controller.openAppearance()
        }

        // Right of the rail: the body in the page frame of the layout, and
        // the bottom bar floating over it on narrow windows.
        Item {
            id: area
            x: shell.controller.wide ? rail.width : 0
            width: parent.width - x
            height: parent.height

            Item {
                id: body
                objectName: "shell-body"
                readonly property rect frame: ShellLayout.bodyRect(area.width, area.height, shell.controller.wide,
                                                                   shell.controller.currentHasDetail,
                                                                   KitRules.keyboardHeight)
                x: frame.x
                y: frame.y
                width: frame.width
                height: frame.height

                SplitPaneTab {
                    objectName: "split-tab-0"
                    width: body.width
                    height: body.height
                    visible: shell.controller.currentTab === 0
                    enabled: visible
                    controller: shell.controller.splitFor(0)
                    wide: shell.controller.wide
                    masterWidth: shell.controller.masterWidth
                    onMasterWidthRequested: function (w) { shell.controller.setMasterWidth(w) }
                    emptyIcon: "checklist"
                    emptyTitle: "选择一条任务"
                    emptyHint: "在左侧点击任意任务查看详情、推进步骤或查看时间线。"
                    TaskPlazaPage {
                        anchors.fill: parent
                        // The floating bottom bar covers the body's last 76 px.
                        bottomInset: bottomNav.visible ? 76 : 0
                        selectedKey: shell.controller.wide ? shell.controller.splitFor(0).selectedKey : ""
                        onOpenTask: function (taskId) { shell.controller.openTask(taskId, 0) }
                        onOpenOrvanes: shell.controller.switchTab(3)
                        onPublishTask: shell.controller.publishTask()
                        onScanTicket: shell.controller.scanTicket()
                        // The receipt wallet with the ticket style on, else the archive.
                        completedWithoutSpace: shell.controller.ticketStyleOn
                        onOpenCompleted: function (orvaneId, manager) {
                            shell.controller.openCompleted(orvaneId, archivePage.component)
                        }
                        onOpenRecycleBin: function (orvaneId) {
                            shell.controller.splitFor(0).openRoot(recycleBinPage.component, "task-recycle-bin", "recycle-bin",
                                                                  { orvaneId: orvaneId })
                        }
                        onOpenSchedules: function (orvaneId) {
                            shell.controller.splitFor(0).openRoot(scheduleListPage.component, "orvane-schedules", "schedules",
                                                                  { orvaneId: orvaneId,
                                                                    orvaneName: shell.controller.spaceNameOf(orvaneId) })
                        }
                    }
                }
                SplitPaneTab {
                    objectName: "split-tab-1"
                    width: body.width
                    height: body.height
                    visible: shell.controller.currentTab === 1
                    enabled: visible
                    controller: shell.controller.splitFor(1)
                    wide: shell.controller.wide
                    masterWidth: shell.controller.masterWidth
                    onMasterWidthRequested: function (w) { shell.controller.setMasterWidth(w) }
                    emptyIcon: "book"
                    emptyTitle: "选择一份蓝图"
                    emptyHint: "在左侧点击蓝图模板查看步骤详情，或一键套用发布任务。"
                    // Built when the tab is first shown, kept from then on.
                    Loader {
                        objectName: "split-tab-1-content"
                        anchors.fill: parent
                        active: shell.controller.splitFor(1).reached
                        sourceComponent: active ? blueprintsTab.component : null
                    }
                }
                SplitPaneTab {
                    objectName: "split-tab-2"
                    width: body.width
                    height: body.height
                    visible: shell.controller.currentTab === 2
                    enabled: visible
                    controller: shell.controller.splitFor(2)
                    wide: shell.controller.wide
                    masterWidth: shell.controller.masterWidth
                    onMasterWidthRequested: function (w) { shell.controller.setMasterWidth(w) }
                    emptyIcon: "mail"
                    emptyTitle: "选择一段信笺"
                    emptyHint: "在左侧选择岚驿大厅、私聊会话或通知条目在此处展开。"
                    // Built when the tab is first shown, kept from then on.
                    Loader {
                        objectName: "split-tab-2-content"
                        anchors.fill: parent
                        active: shell.controller.splitFor(2).reached
                        sourceComponent: active ? messagesTab.component : null
                    }
                }
                SplitPaneTab {
                    objectName: "split-tab-3"
                    width: body.width
                    height: body.height
                    visible: shell.controller.currentTab === 3
                    enabled: visible
                    controller: shell.controller.splitFor(3)
                    wide: shell.controller.wide
                    masterWidth: shell.controller.masterWidth
                    onMasterWidthRequested: function (w) { shell.controller.setMasterWidth(w) }
                    emptyIcon: "store"
                    emptyTitle: "岚驿管理与偏好"
                    emptyHint: "在左侧选择岚驿管理、外观设置或缓存工具在此处展开。"
                    Loader {
                        objectName: "split-tab-3-content"
                        anchors.fill: parent
                        active: shell.controller.splitFor(3).reached
                        sourceComponent: active ? myTab.component : null
                    }
                }
            }

            V2BottomNav {
                id: bottomNav
                visible: !shell.controller.wide && !shell.controller.currentHasDetail
                width: Math.min(460, parent.width - 28)
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                selectedIndex: shell.controller.currentTab
                items: shell.controller.tabs
                offline: !shell.controller.online
                onSelected: function (index) { shell.controller.selectTab(index) }
                onPublish: shell.controller.publishTask()
            }
        }
    }

    OrvaneTour {
        id: shellTour
        window: shell
    }
    OrvaneTourOverlay {
        z: 100
        tour: shellTour
    }

    property bool firstFrameSeen: false
    Connections {
        target: shell.Window.window
        enabled: !shell.firstFrameSeen
        function onFrameSwapped() {
            shell.firstFrameSeen = true
            shell.controller.firstFrameShown()
        }
    }

    // A legal document over the whole window (the app's root navigator shows it).
    signal legalDocumentRequested(string documentId)
    Connections {
        target: shell.controller
        function onLegalDocumentRequested(documentId: string) {
            shell.legalDocumentRequested(documentId)
        }
    }
    // 隔空快传 opens by itself, without a space, for every new incoming offer.
    TransferIncomingHandle {
        id: transferIncoming
    }
    TransferSheetOpener {
        id: transferSheet
    }
    Connections {
        target: transferIncoming.controller
        function onIncomingArrived() {
            transferSheet.open(shell, "")
        }
    }
    BlueprintsTabComponent {
        id: blueprintsTab
    }
    MessagesTabComponent {
        id: messagesTab
    }
    MyTabComponent {
        id: myTab
    }
    SchedulesPageComponent {
        id: scheduleListPage
    }
    // 扫描任务票, which the plaza's scan action pushes over the window.
    TicketScannerPageComponent {
        id: ticketScannerPage
        Component.onCompleted: shell.controller.ticketScannerPage = ticketScannerPage
    }
    TaskArchivePageComponent {
        id: archivePage
    }
    TaskRecycleBinPageComponent {
        id: recycleBinPage
    }
}
