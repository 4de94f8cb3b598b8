import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Report

// The room's actions over the page: the message menu with what its entries
// open (the forward target, the quick reminder, the member mute, more
// reactions, the failed row's undo), the pickers of the composer tray (task,
// mention), the pins sheet, the settings sheet with the hall's mute list,
// the multi-select bar over the composer, and the search and files pages
// the header opens.
Item {
    id: host
    objectName: "chat-room-actions"
    required property ChatPageController controller
    readonly property ChatRoomActionsController actions: host.controller.actions
    readonly property ChatMessageMenu menu: messageMenu
    readonly property chatPageHeader header: host.controller.header

    function openPins() {
        if (!host.actions.openPinList())
            return
        pinsRequest.open(host)
    }
    OrvaneBottomSheet {
        id: pinsRequest
        lazyContent: pinsSheet
        ModalProperty { name: "actions"; value: host.actions }
        onDecided: (index) => {
            if (typeof index === "number")
                host.actions.jumpToPinnedNow(index)
        }
    }
    function openSettings() {
        settingsRequest.open(host)
    }
    OrvaneBottomSheet {
        id: settingsRequest
        lazyContent: settingsSheet
        ModalProperty { name: "actions"; value: host.actions }
        onDecided: (key) => {
            if (key === "hall-mutes-entry")
                host.openHallMutes()
        }
    }
    // The forward target for one message (an album whole) or, without an id,
    // for the multi-select batch.
    function openForward(messageId: string) {
        if (messageId.length > 0 && host.actions.forwardCountOf(messageId) === 0)
            return
        if (messageId.length === 0 && !host.actions.selectionForwardable)
            return
        host.controller.unfocusInputRequested()
        const picker = host.actions.openForwardPicker()
        if (!picker)
            return
        forwardPicker.value = picker
        forwardRequest.key = messageId
        forwardRequest.open(host)
    }
    OrvaneBottomSheet {
        id: forwardRequest
        lazyContent: forwardSheet
        ModalProperty { id: forwardPicker; name: "picker" }
        onClosed: {
            host.actions.releaseSheet(forwardPicker.value)
            forwardPicker.value = undefined
        }
        onDecided: (targetId) => {
            if (typeof targetId !== "string" || targetId.length === 0)
                return
            if (forwardRequest.key.length > 0)
                host.actions.forwardNow(forwardRequest.key, targetId)
            else
                host.actions.batchForwardNow(targetId)
        }
    }
    function openMentions() {
        const picker = host.actions.openMentionPicker()
        if (!picker)
            return
        mentionPicker.value = picker
        mentionRequest.open(host)
    }
    OrvaneBottomSheet {
        id: mentionRequest
        lazyContent: mentionSheet
        ModalProperty { id: mentionPicker; name: "picker" }
        onClosed: {
            host.actions.releaseSheet(mentionPicker.value)
            mentionPicker.value = undefined
        }
        onDecided: (pick) => {
            if (Array.isArray(pick) && pick.length === 3)
                host.actions.addMentionTarget(pick[0], pick[1], pick[2])
        }
    }
    function openTaskPicker() {
        const picker = host.actions.openTaskPicker()
        if (!picker)
            return
        taskPicker.value = picker
        taskSubtitle.value = host.actions.taskPickerSubtitle()
        taskRequest.open(host)
    }
    OrvaneBottomSheet {
        id: taskRequest
        lazyContent: taskSheet
        ModalProperty { id: taskPicker; name: "picker" }
        ModalProperty { id: taskSubtitle; name: "subtitle" }
        onClosed: {
            host.actions.releaseSheet(taskPicker.value)
            taskPicker.value = undefined
        }
        onDecided: (taskId) => {
            if (typeof taskId === "string" && taskId.length > 0)
                host.actions.sendTaskCardNow(taskId)
        }
    }
    function openReminder(messageId: string) {
        const reminder = host.actions.openQuickReminder(messageId)
        if (!reminder)
            return
        reminderValue.value = reminder
        reminderRequest.open(host)
    }
    OrvaneBottomSheet {
        id: reminderRequest
        lazyContent: reminderSheet
        barrierOpacity: 0.34
        ModalProperty { id: reminderValue; name: "reminder" }
        onClosed: {
            host.actions.releaseSheet(reminderValue.value)
            reminderValue.value = undefined
        }
    }
    function openMute(messageId: string) {
        const title = host.actions.muteTitleOf(messageId)
        const senderId = host.actions.senderIdOf(messageId)
        if (title.length === 0 || senderId.length === 0)
            return
        muteSheet.items = host.actions.muteDurationItems()
        muteSheet.title = title
        muteSheet.message = host.actions.muteMessage()
        muteSheet.key = senderId
        muteSheet.open(host)
    }
    OrvaneActionSheet {
        id: muteSheet
        onDecided: (minutes) => {
            if (typeof minutes === "number")
                host.actions.muteNow(muteSheet.key, minutes)
        }
    }
    function openMoreReactions(messageId: string) {
        reactionPicker.showReactionPicker(messageId)
    }
    function showDiscarded() {
        host.actions.showDiscardedUndo()
    }
    // The composer tray's entries that open a picker or the sticker panel.
    function runTrayAction(key: string) {
        host.controller.composer.closeTray()
        if (key === "task")
            host.openTaskPicker()
        else if (key === "mention")
            host.openMentions()
        else if (key === "directTask") {
            host.controller.unfocusInputRequested()
            host.actions.createDirectTask()
        }
        else if (key === "sticker")
            host.controller.toggleStickerPanel()
    }
    function openSearch() {
        const nav = OrvaneModals.navigatorOf(host)
        if (!nav)
            return
        searchRoute.push(host)
    }
    OrvanePush {
        id: searchRoute
        lazyPage: searchPage
        name: "chat-search"
        ModalProperty { name: "conversationId"; value: host.controller.conversationId }
        ModalProperty { name: "conversationTitle"; value: host.header.title }
        ModalProperty { name: "room"; value: host.controller.room }
        onDecided: (messageId) => {
            if (typeof messageId === "string" && messageId.length > 0)
                host.actions.jumpToSearchHitNow(messageId)
        }
    }
    function openFiles(spaceId: string) {
        const nav = OrvaneModals.navigatorOf(host)
        if (!nav || StateRules.isBlank(spaceId))
            return
        host.controller.unfocusInputRequested()
        filesSpace.value = spaceId
        filesRoute.push(host)
    }
    OrvanePush {
        id: filesRoute
        lazyPage: filesPage
        name: "orvane-files"
        ModalProperty { id: filesSpace; name: "orvaneId" }
        ModalProperty { name: "orvaneName"; value: host.header.title }
        ModalProperty { name: "hallConversationId"; value: host.controller.conversationId }
    }
    function openHallMutes() {
        const mutes = host.actions.openHallMutes()
        if (!mutes)
            return
        mutesValue.value = mutes
        mutesRequest.open(host)
    }
    OrvaneBottomSheet {
        id: mutesRequest
        lazyContent: mutesSheet
        ModalProperty { id: mutesValue; name: "mutes" }
        onClosed: host.actions.closeHallMutes()
    }

    ChatMessageMenu {
        id: messageMenu
        actions: host.actions
        onReportRequested: function (messageId) {
            reports.showReportSheet("MESSAGE", messageId, host.actions.previewOf(messageId))
        }
        onForwardRequested: function (messageId) { host.openForward(messageId) }
        onRemindRequested: function (messageId) { host.openReminder(messageId) }
        onMuteRequested: function (messageId) { host.openMute(messageId) }
        onMoreReactionsRequested: function (messageId) { host.openMoreReactions(messageId) }
        onDiscarded: host.showDiscarded()
    }
    ReportSheetOpener {
        id: reports
        context: host
    }
    ReactionPicker {
        id: reactionPicker
        context: host
        onPicked: (key, messageId) => host.actions.toggleReactionNow(messageId, key)
    }
    ChatMultiSelectBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        actions: host.actions
        onForwardRequested: host.openForward("")
    }
    Connections {
        target: host.controller
        function onPinListRequested(conversationId: string) {
            host.openPins()
        }
        function onSettingsRequested(conversationId: string) {
            host.openSettings()
        }
        function onSearchRequested(conversationId: string) {
            host.openSearch()
        }
        function onFilesRequested(spaceId: string) {
            host.openFiles(spaceId)
        }
    }
    ChatRoomSheet { id: pinsSheet; sheet: ChatRoomSheet.Pins }
    ChatRoomSheet { id: settingsSheet; sheet: ChatRoomSheet.Settings }
    ChatRoomSheet { id: mutesSheet; sheet: ChatRoomSheet.HallMutes }
    ChatRoomSheet { id: forwardSheet; sheet: ChatRoomSheet.Forward }
    ChatRoomSheet { id: mentionSheet; sheet: ChatRoomSheet.Mention }
    ChatRoomSheet { id: taskSheet; sheet: ChatRoomSheet.TaskPicker }
    ChatRoomSheet { id: reminderSheet; sheet: ChatRoomSheet.QuickReminder }
    ChatRoomSheet { id: searchPage; sheet: ChatRoomSheet.Search }
    ChatRoomSheet { id: filesPage; sheet: ChatRoomSheet.SpaceFiles }
}
