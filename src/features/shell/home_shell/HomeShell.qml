pragma ComponentBehavior: Bound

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

    readonly property real bodyWidth: body.width
    readonly property real bodyHeight: body.height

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
    Keys.onBackPressed: function (event) { event.accepted = shell.controller.back() }
    Keys.onEscapePressed: function (event) { event.accepted = shell.controller.back() }

    OrvaneBackdrop {
        anchors.fill: parent
        visible: shell.controller.signedIn
        ocean: true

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
            onSelected: function (index) { shell.controller.switchTab(index) }
            onPublish: shell.controller.publishTask()
            onGoToSpaces: shell.controller.switchTab(3)
            onOpenLocalHost: shell.controller.openLocalHostConsole()
            onOpenAppearance: shell.controller.openAppearance()
        }

        Item {
            id: body
            objectName: "shell-body"
            x: shell.controller.wide ? rail.width : 0
            width: parent.width - x
            height: parent.height

            Repeater {
                model: 4
                delegate: SplitPaneTab {
                    id: splitTab
                    required property int index
                    readonly property bool current: index === shell.controller.currentTab
                    objectName: "split-tab-" + index
                    width: shell.bodyWidth
                    height: shell.bodyHeight
                    visible: current
                    enabled: current
                    controller: shell.controller.splitFor(index)
                    wide: shell.controller.wide
                    masterWidth: shell.controller.masterWidth
                    onMasterWidthRequested: function (w) { shell.controller.setMasterWidth(w) }
                    master: index === 0 ? plazaMaster : index === 1 ? blueprintsMaster : index === 2 ? messagesMaster : spacesMaster
                    emptyDetail: index === 0 ? tasksEmpty : index === 1 ? blueprintsEmpty : index === 2 ? messagesEmpty : spacesEmpty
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
                visible: !shell.controller.wide && !shell.controller.currentHasDetail
                width: Math.min(460, parent.width - 28)
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                selectedIndex: shell.controller.currentTab
                items: shell.controller.tabs
                offline: !shell.controller.online
                onSelected: function (index) { shell.controller.switchTab(index) }
                onPublish: shell.controller.publishTask()
            }
        }
    }

    Component {
        id: plazaMaster
        TaskPlazaPage {
            spaceName: shell.controller.currentSpaceName
            hasSpace: shell.controller.hasCurrentSpace
            onOpenTask: function (taskId) { shell.controller.openTask(taskId, 0) }
            onGoToSpaces: shell.controller.switchTab(3)
            onPublish: shell.controller.publishTask()
        }
    }
    Component {
        id: blueprintsMaster
        BlueprintLibraryPage {
            spaceName: shell.controller.currentSpaceName
            hasSpace: shell.controller.hasCurrentSpace
            onGoToSpaces: shell.controller.switchTab(3)
        }
    }
    Component {
        id: messagesMaster
        MessagesTab {
            segment: shell.controller.messagesSegment
            onSegmentPicked: function (s) { shell.controller.setMessagesSegment(s) }
        }
    }
    Component {
        id: spacesMaster
        OrvaneListPage {
            spaces: shell.controller.spaces
            userName: shell.controller.userName
            onSpaceSelected: function (orvaneId) { shell.controller.selectSpace(orvaneId) }
            onLogout: shell.controller.logout()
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
            shell.controller.firstFrameShown()
        }
    }
}
