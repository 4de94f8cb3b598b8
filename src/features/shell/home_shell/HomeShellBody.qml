pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Feedback
import Orvane.Notifications
import Orvane.Widgets
import Orvane.Shell
import Orvane.Orvanes
import Orvane.Identity
import Orvane.Tasks
import Orvane.Schedules
import Orvane.Blueprints
import Orvane.Chat
import Orvane.BotConfig
import Orvane.LocalDirectPages

// The home shell's content: four tabs, each a master/detail split, switched
// by the navigation rail (wide windows) or the floating bottom bar.
Item {
    id: shell

    required property HomeShellController controller

    // What the controller opens pages with and anchors its dialogs on.
    Component.onCompleted: {
        shell.controller.view = shell
        shell.controller.tour = shellTour
        shell.controller.taskDetailPage = taskDetailComponent
        shell.controller.createTaskPage = createTaskComponent
        shell.controller.appearancePage = appearanceComponent
        shell.controller.localHostConsolePage = hostConsoleComponent
        shell.controller.remindersHubPage = remindersComponent
        shell.controller.chatPage = chatComponent
        shell.controller.managePage = managePage
        shell.controller.joinRequestsPage = joinRequestsComponent
    }
    Binding {
        target: shell.controller
        property: "windowWidth"
        value: shell.width
    }

    Component {
        id: taskDetailComponent
        TaskDetailPage {
            id: detailPage
            property ActiveTaskDetailTracker tracker: ActiveTaskDetailTracker {
                taskId: detailPage.taskId
                route: detailPage.route
            }
            // The detail's share action opens the chat's share sheet.
            property Connections sharing: Connections {
                target: detailPage.controller
                function onShareRequested(taskId: string, orvaneId: string, spaceName: string) {
                    shell.showShareSheet(detailPage, taskId, orvaneId, spaceName)
                }
            }
        }
    }
    Component { id: createTaskComponent; CreateTaskPage {} }
    Component { id: appearanceComponent; AppearancePage {} }
    Component { id: hostConsoleComponent; LocalHostConsolePage {} }
    // A space's bots, from its management page.
    Component {
        id: orvaneBotsComponent
        OrvaneBotsPage {
            hostConsolePage: hostConsoleComponent
            createPage: createBotComponent
        }
    }
    Component { id: createBotComponent; CreateOrvaneBotPage { hostConsolePage: hostConsoleComponent } }
    Component { id: remindersComponent; RemindersHubPage {} }
    Component {
        id: chatComponent
        ChatPage {
            id: chatPage
            onTaskOpenRequested: (taskId) => shell.controller.pushOver(chatPage, taskDetailComponent, "task-detail", { taskId: taskId })
            onDirectTaskRequested: (userId) => shell.sendDirectTask(userId)
            onUserCardRequested: (userId, botCommands) => shell.showSenderCard(chatPage, userId, botCommands)
        }
    }
    Component { id: localDirectBotsComponent; LocalDirectBotsPage {} }
    Component { id: joinRequestsComponent; OrvaneJoinRequestsPage {} }
    // The messages tab's pages and the user card.
    Component {
        id: addFriendComponent
        AddFriendPage {
            onTaskRequested: function (userId) { shell.sendDirectTask(userId) }
        }
    }
    Component {
        id: friendRequestsComponent
        FriendRequestsPage {
            id: requestsPage
            onUserCardRequested: function (userId) { shell.showUserCard(requestsPage, userId) }
        }
    }
    Component { id: blockedUsersComponent; BlockedUsersPage {} }
    Component { id: shareTaskComponent; ShareTaskSheet {} }
    Component {
        id: userCardComponent
        UserCardSheet {
            id: cardSheet
            onDirectChatOpened: function (id) { shell.controller.openConversation(id, "") }
            onTaskRequested: function (userId) { shell.sendDirectTask(userId) }
            onBotSettingsRequested: function (botId, orvaneId, orvaneName) { shell.openBotDetail(botId, orvaneId, orvaneName) }
            onBotProfileEditRequested: function (botId, orvaneId) {
                cardSheet.followBotProfileEdit(botDetailRoute.editProfile(shell, botId, orvaneId))
            }
        }
    }
    // A bot's detail page by its id, over the whole window ("orvane-bot-detail").
    OrvaneBotDetailRoute { id: botDetailRoute }
    function openBotDetail(botId: string, orvaneId: string, orvaneName: string) {
        botDetailRoute.open(shell, botId, orvaneId, orvaneName)
    }
    // A task addressed to one friend, over the whole window.
    function sendDirectTask(userId: string) {
        shell.controller.sendDirectTask(userId)
    }
    function showShareSheet(from: Item, taskId: string, orvaneId: string, spaceName: string) {
        shareTask.value = taskId
        shareSpace.value = orvaneId
        shareSpaceName.value = spaceName.length > 0 ? spaceName : "岚驿"
        shareRequest.open(from)
    }
    OrvaneBottomSheet {
        id: shareRequest
        content: shareTaskComponent
        ModalProperty { id: shareTask; name: "taskId" }
        ModalProperty { id: shareSpace; name: "orvaneId" }
        ModalProperty { id: shareSpaceName; name: "orvaneName" }
    }
    function showUserCard(from: Item, userId: string) {
        cardUser.value = userId
        cardRequest.open(from)
    }
    OrvaneBottomSheet {
        id: cardRequest
        content: userCardComponent
        ModalProperty { id: cardUser; name: "userId" }
    }
    // A sender's card from a room; from a hall, a bot's console sends its
    // commands into that hall for as long as the room is open.
    function showSenderCard(from: ChatPage, userId: string, botCommands: bool) {
        senderUser.value = userId
        if (botCommands && from.controller)
            senderUserCommands.value = from.controller.actions
        else
            senderUserCommands.value = null
        senderCardRequest.open(from)
    }
    OrvaneBottomSheet {
        id: senderCardRequest
        content: userCardComponent
        ModalProperty { id: senderUser; name: "userId" }
        ModalProperty { id: senderUserCommands; name: "botCommands" }
    }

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
                        onOpenCompleted: function (orvaneId, manager) {
                            shell.controller.splitFor(0).openRoot(archivePage, "task-completed", "completed",
                                                                  { orvaneId: orvaneId })
                        }
                        onOpenRecycleBin: function (orvaneId) {
                            shell.controller.splitFor(0).openRoot(recycleBinPage, "task-recycle-bin", "recycle-bin",
                                                                  { orvaneId: orvaneId })
                        }
                        onOpenSchedules: function (orvaneId) {
                            shell.controller.splitFor(0).openRoot(scheduleListPage, "orvane-schedules", "schedules",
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
                    BlueprintLibraryPage {
                        id: blueprintLibrary
                        anchors.fill: parent
                        orvaneId: shell.controller.currentSpaceId
                        selectedKey: shell.controller.wide ? shell.controller.splitFor(1).selectedKey : ""
                        onGoToSpaces: shell.controller.switchTab(3)
                        onOpenDetailRequested: function (orvaneId, blueprintId) {
                            shell.controller.splitFor(1).openRoot(blueprintDetailPage, "blueprint-detail",
                                                                  "blueprint:" + blueprintId,
                                                                  { orvaneId: orvaneId, blueprintId: blueprintId })
                        }
                        onOpenFavoritesRequested: function (orvaneId) {
                            shell.controller.splitFor(1).openRoot(blueprintFavoritesPage, "blueprint-favorites",
                                                                  "blueprint-favorites", { orvaneId: orvaneId })
                        }
                        onUseBlueprintRequested: function (orvaneId, blueprintId) {
                            shell.controller.splitFor(1).openRoot(createTaskComponent, "create-task-from-blueprint",
                                                                  "blueprint:" + blueprintId,
                                                                  { orvaneId: orvaneId,
                                                                    orvaneName: shell.controller.spaceNameOf(orvaneId),
                                                                    blueprintId: blueprintId })
                        }
                        onCreateBlueprintRequested: function (orvaneId) {
                            shell.controller.splitFor(1).openRoot(blueprintEditorPage, "blueprint-create",
                                                                  "blueprint-create", { orvaneId: orvaneId })
                        }
                        onEditBlueprintRequested: function (orvaneId, blueprintId) {
                            shell.controller.splitFor(1).openRoot(blueprintEditorPage, "blueprint-edit",
                                                                  "blueprint:" + blueprintId,
                                                                  { orvaneId: orvaneId, blueprintId: blueprintId })
                        }
                        // The list is fetched again whenever the tab's detail closes.
                        Connections {
                            target: shell.controller.splitFor(1)
                            function onHasDetailChanged() {
                                if (!shell.controller.splitFor(1).hasDetail)
                                    blueprintLibrary.refresh()
                            }
                        }
                        // Until their features land: titled placeholders.
                        onOpenCharacterCardsRequested: function () {
                            shell.controller.splitFor(1).openRoot(hubEntryPage, "character-cards", "character-cards",
                                                                  { title: "角色卡库" })
                        }
                        onOpenPhotoAnnotateRequested: function () {
                            shell.controller.splitFor(1).openRoot(hubEntryPage, "photo-annotate-hub", "photo-annotate",
                                                                  { title: "相册标注" })
                        }
                        onOpenRemindersRequested: function () {
                            shell.controller.splitFor(1).openRoot(remindersComponent, "reminders-hub", "reminders", {})
                        }
                        onOpenTransferRequested: function (orvaneId) {
                            shell.controller.splitFor(1).openRoot(hubEntryPage, "transfer", "transfer",
                                                                  { title: "隔空快传" })
                        }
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
                    MessagesTab {
                        id: messagesTab
                        anchors.fill: parent
                        segment: shell.controller.messagesSegment
                        selectedKey: shell.controller.wide ? shell.controller.splitFor(2).selectedKey : ""
                        onSegmentPicked: function (s) { shell.controller.setMessagesSegment(s) }
                        onConversationOpened: function (id) { shell.controller.openConversation(id, "") }
                        onPageRequested: function (key) {
                            SplitPanes.openDetail(messagesTab, key === "add-friend" ? addFriendComponent
                                                             : key === "friend-requests" ? friendRequestsComponent
                                                             : blockedUsersComponent, key, key)
                        }
                        onUserCardRequested: function (userId) { shell.showUserCard(messagesTab, userId) }
                        notificationsPage: shellNotifications.center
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
                    OrvaneListPage {
                        anchors.fill: parent
                        userName: shell.controller.userName
                        // The page made the space active already (a new one may
                        // not be listed yet); the shell shows its tasks.
                        onOrvaneSelected: function (orvaneId) {
                            shell.controller.selectSpace(orvaneId)
                            shell.controller.switchTab(0)
                        }
                        onLogout: shell.controller.logout()
                        // The hub's pages of other features, by selection key;
                        // their own pages replace these stand-ins as they land.
                        onEntryRequested: function (key) {
                            if (key === "appearance") {
                                shell.controller.openAppearance()
                                return
                            }
                            if (key === "feedback") {
                                shell.controller.splitFor(3).openRoot(feedbackPage, key, key, {})
                                return
                            }
                            if (key === "local-direct-bots") {
                                shell.controller.splitFor(3).openRoot(localDirectBotsComponent, key, key, {})
                                return
                            }
                            if (key === "account-profile") {
                                shell.controller.splitFor(3).openRoot(accountProfilePage, key, key,
                                                                      { title: shell.controller.hubEntryTitle(key) })
                                return
                            }
                            shell.controller.splitFor(3).openRoot(hubEntryPage, key, key,
                                                                  { title: shell.controller.hubEntryTitle(key) })
                        }
                        onLegalDocumentRequested: function (documentId) { shell.legalDocumentRequested(documentId) }
                        onChangeAvatarRequested: shell.changeOwnAvatar()
                        onDetailRequested: function (component, name, key) {
                            shell.controller.splitFor(3).openRoot(component, name, key, {})
                        }
                        onManageRequested: function (orvaneId) { shell.controller.openManage(orvaneId) }
                        onManageOverRequested: function (orvaneId) { shell.controller.pushManageOver(orvaneId) }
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

    // A space's avatar: the management page asks, the one avatar flow picks
    // and crops, the page uploads.
    Component {
        id: managePage
        OrvaneManagePage {
            id: manage
            onBotsRequested: function (orvaneName) {
                shell.controller.pushOver(manage, orvaneBotsComponent, "orvane-bots",
                                          { orvaneId: manage.orvaneId, orvaneName: orvaneName })
            }
            onAvatarPickRequested: function (title) {
                spaceAvatarFlow.title = title
                spaceAvatarFlow.start()
            }
            AvatarPickFlow {
                id: spaceAvatarFlow
                onPicked: function (path) { manage.avatarPicked(path) }
            }
        }
    }

    // The signed-in user's own avatar: pick, crop, upload; the session's
    // profile then carries the new avatar to every screen.
    function changeOwnAvatar() {
        if (!ownAvatarUploader.uploading.busy)
            ownAvatarFlow.start()
    }
    AvatarPickFlow {
        id: ownAvatarFlow
        title: "更换头像"
        onPicked: function (path) { ownAvatarUploader.upload(path) }
    }
    ProfileAvatarUploader {
        id: ownAvatarUploader
        media: ownAvatarFlow.media
    }
    // Until the account feature's profile page lands: its avatar change.
    Component {
        id: accountProfilePage
        StandInPage {
            StandInAction {
                objectName: "account-change-avatar"
                width: parent ? parent.width : 0
                text: ownAvatarUploader.uploading.busy ? "处理中…" : "更换头像"
                onActivated: shell.changeOwnAvatar()
            }
        }
    }

    Component {
        id: feedbackPage
        FeedbackPage {}
    }
    HomeShellNotifications {
        id: shellNotifications
        onOpenTask: (taskId) => shell.controller.openTask(taskId, 0)
    }

    // A legal document over the whole window (the app's root navigator shows it).
    signal legalDocumentRequested(string documentId)
    Component {
        id: hubEntryPage
        StandInPage {}
    }
    // Pages that open further pages push them on their own navigator (the
    // tab's detail pane, or the window's in the narrow layout).
    Component {
        id: blueprintDetailPage
        BlueprintDetailPage {
            id: blueprintDetail
            onUseBlueprintRequested: function (orvaneId, blueprintId) {
                shell.controller.pushOver(blueprintDetail, createTaskComponent, "create-task-from-blueprint",
                                          { orvaneId: orvaneId, orvaneName: shell.controller.spaceNameOf(orvaneId),
                                            blueprintId: blueprintId })
            }
            onEditBlueprintRequested: function (orvaneId, blueprintId) {
                shell.controller.pushOver(blueprintDetail, blueprintEditorPage, "blueprint-edit",
                                          { orvaneId: orvaneId, blueprintId: blueprintId, openedBy: blueprintDetail })
            }
        }
    }
    Component {
        id: blueprintFavoritesPage
        BlueprintFavoritesPage {
            id: favorites
            onUseBlueprintRequested: function (orvaneId, blueprintId) {
                shell.controller.pushOver(favorites, createTaskComponent, "create-task-from-favorite",
                                          { orvaneId: orvaneId, orvaneName: shell.controller.spaceNameOf(orvaneId),
                                            blueprintId: blueprintId })
            }
            // From a favourite's detail: the list shows the new title afterwards.
            onEditBlueprintRequested: function (orvaneId, blueprintId) {
                shell.controller.pushOverThenReload(favorites, blueprintEditorPage, "blueprint-edit",
                                                    { orvaneId: orvaneId, blueprintId: blueprintId }, true)
            }
        }
    }
    Component {
        id: blueprintEditorPage
        BlueprintEditorPage {
            id: blueprintEditor
            // The detail page the editor was opened from, told the saved version.
            property BlueprintDetailPage openedBy: null
            readonly property int savedVersion: blueprintEditor.controller ? blueprintEditor.controller.savedVersion : 0
            onSavedVersionChanged: {
                if (blueprintEditor.savedVersion > 0 && blueprintEditor.openedBy)
                    blueprintEditor.openedBy.edited(blueprintEditor.savedVersion)
            }
        }
    }
    // 周期任务: schedules are created and edited on the create page in schedule mode.
    Component {
        id: scheduleListPage
        ScheduleListPage {
            id: schedules
            onBack: shell.controller.back()
            // The list loads again when the editor closes, saved or not.
            onCreateScheduleRequested: function (orvaneId) {
                shell.controller.pushOverThenReload(schedules, createTaskComponent, "schedule-create", {
                    orvaneId: orvaneId, orvaneName: schedules.orvaneName, startRecurring: true }, false)
            }
            onEditScheduleRequested: function (orvaneId, scheduleId, blueprintId) {
                shell.controller.pushOverThenReload(schedules, createTaskComponent, "schedule-edit", {
                    orvaneId: orvaneId, orvaneName: schedules.orvaneName, scheduleId: scheduleId,
                    blueprintId: blueprintId }, false)
            }
        }
    }
    Component {
        id: archivePage
        TaskArchivePage {
            onOpenTask: function (taskId) { shell.controller.openTask(taskId, 0) }
            onBack: shell.controller.back()
        }
    }
    Component {
        id: recycleBinPage
        TaskRecycleBinPage {
            onOpenTask: function (taskId) { shell.controller.openTask(taskId, 0) }
            onBack: shell.controller.back()
        }
    }
}
