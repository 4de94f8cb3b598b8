import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Shell

// The signed-in user's main screen: four tabs, each a master/detail split,
// switched by the navigation rail (wide windows) or the floating bottom bar.
Item {
    id: shell
    objectName: "home-shell"

    readonly property HomeShellController controller: shellController
    readonly property var tabItems: [
        { label: "任务", icon: "checklist", tourKey: "tour-tasks", badge: 0 },
        { label: "蓝图", icon: "book", tourKey: "tour-blueprints", badge: 0 },
        { label: "信笺", icon: "mail", tourKey: "tour-messages", badge: shellController.messagesBadge },
        { label: "我的", icon: "store", tourKey: "tour-orvanes", badge: 0 }
    ]

    HomeShellController {
        id: shellController
        view: shell
        windowWidth: shell.width
        taskDetailPage: taskDetailComponent
        createTaskPage: createTaskComponent
        appearancePage: appearanceComponent
        localHostConsolePage: hostConsoleComponent
        remindersHubPage: remindersComponent
        chatPage: chatComponent
    }

    Component { id: taskDetailComponent; TaskDetailPage {} }
    Component { id: createTaskComponent; CreateTaskPage {} }
    Component { id: appearanceComponent; AppearancePage {} }
    Component { id: hostConsoleComponent; LocalHostConsolePage {} }
    Component { id: remindersComponent; RemindersHubPage {} }
    Component { id: chatComponent; ChatPage {} }

    // The system back action closes the current tab's detail first.
    Keys.onBackPressed: function (event) { event.accepted = shellController.back() }
    Keys.onEscapePressed: function (event) { event.accepted = shellController.back() }

    OrvaneBackdrop {
        anchors.fill: parent
        visible: shellController.signedIn
        ocean: true

        V2NavRail {
            id: rail
            visible: shellController.wide
            height: parent.height
            selectedIndex: shellController.currentTab
            items: shell.tabItems
            initial: shellController.initial
            offline: !shellController.online
            hostConnected: shellController.hostConnected
            runningBots: shellController.runningBots
            onSelected: function (index) { shellController.switchTab(index) }
            onPublish: shellController.publishTask()
            onGoToSpaces: shellController.switchTab(3)
            onOpenLocalHost: shellController.openLocalHostConsole()
            onOpenAppearance: shellController.openAppearance()
        }

        Item {
            id: body
            objectName: "shell-body"
            x: shellController.wide ? rail.width : 0
            width: parent.width - x
            height: parent.height

            Repeater {
                model: 4
                delegate: SplitPaneTab {
                    id: splitTab
                    required property int index
                    readonly property bool current: index === shellController.currentTab
                    objectName: "split-tab-" + index
                    width: body.width
                    height: body.height
                    visible: current
                    enabled: current
                    controller: shellController.splitFor(index)
                    wide: shellController.wide
                    masterWidth: shellController.masterWidth
                    onMasterWidthRequested: function (w) { shellController.setMasterWidth(w) }
                    master: [plazaMaster, blueprintsMaster, messagesMaster, spacesMaster][index]
                    emptyDetail: [tasksEmpty, blueprintsEmpty, messagesEmpty, spacesEmpty][index]
                    // The entrance motion of a tab that becomes current.
                    transform: Translate { id: lift; y: 0 }
                    onCurrentChanged: if (current && AmbientMotion.enabled) entrance.restart()
                    ParallelAnimation {
                        id: entrance
                        NumberAnimation { target: lift; property: "y"; from: 10; to: 0; duration: 260; easing.type: Easing.OutCubic }
                        NumberAnimation { target: splitTab; property: "scale"; from: 0.986; to: 1; duration: 260; easing.type: Easing.OutCubic }
                    }
                }
            }

            V2BottomNav {
                id: bottomNav
                visible: !shellController.wide && !shellController.currentHasDetail
                width: Math.min(460, parent.width - 28)
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                selectedIndex: shellController.currentTab
                items: shell.tabItems
                offline: !shellController.online
                onSelected: function (index) { shellController.switchTab(index) }
                onPublish: shellController.publishTask()
            }
        }
    }

    Component {
        id: plazaMaster
        TaskPlazaPage {
            spaceName: shellController.currentSpaceName
            hasSpace: shellController.hasCurrentSpace
            onOpenTask: function (taskId) { shellController.openTask(taskId, 0) }
            onGoToSpaces: shellController.switchTab(3)
            onPublish: shellController.publishTask()
        }
    }
    Component {
        id: blueprintsMaster
        BlueprintLibraryPage {
            spaceName: shellController.currentSpaceName
            hasSpace: shellController.hasCurrentSpace
            onGoToSpaces: shellController.switchTab(3)
        }
    }
    Component {
        id: messagesMaster
        MessagesTab {
            segment: shellController.messagesSegment
            onSegmentPicked: function (s) { shellController.setMessagesSegment(s) }
        }
    }
    Component {
        id: spacesMaster
        OrvaneListPage {
            spaces: shellController.spaces
            userName: shellController.userName
            onSpaceSelected: function (orvaneId) { shellController.selectSpace(orvaneId) }
            onLogout: shellController.logout()
        }
    }

    Component {
        id: tasksEmpty
        SplitEmptyPlaceholder { icon: "checklist"; title: "选择一条任务"; hint: "在左侧点击任意任务查看详情、推进步骤或查看时间线。" }
    }
    Component {
        id: blueprintsEmpty
        SplitEmptyPlaceholder { icon: "book"; title: "选择一份蓝图"; hint: "在左侧点击蓝图模板查看步骤详情，或一键套用发布任务。" }
    }
    Component {
        id: messagesEmpty
        SplitEmptyPlaceholder { icon: "mail"; title: "选择一段信笺"; hint: "在左侧选择岚驿大厅、私聊会话或通知条目在此处展开。" }
    }
    Component {
        id: spacesEmpty
        SplitEmptyPlaceholder { icon: "store"; title: "岚驿管理与偏好"; hint: "在左侧选择岚驿管理、外观设置或缓存工具在此处展开。" }
    }

    property bool firstFrameSeen: false
    Connections {
        target: shell.Window.window
        enabled: !shell.firstFrameSeen
        function onFrameSwapped() {
            shell.firstFrameSeen = true
            shellController.firstFrameShown()
        }
    }
}
