pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Chat

// The room's messages, a reversed list: row 0 is the newest message, at the
// bottom. New rows from others keep the rows in view where they are while
// the reader is scrolled up (the jump button shows); at the
// newest end the list follows them; the user's own message brings the list
// to its end.
Item {
    id: root
    required property ChatPageController controller
    // A row's message menu (the room's actions open it).
    signal messageMenuRequested(string messageId, string rowKey, rect anchor)
    property real topPadding: 0
    property real bottomPadding: 0
    readonly property ListView view: list

    // A tapped image (alone or the front card of an album) opens the viewer
    // over the room's uploaded images, at that image.
    function openImage(messageId: string) {
        const args = root.controller.rows.imageViewerArgs(messageId)
        if (args.images.count === 0)
            return
        viewerOpening.showViewer(args.scope, args.images, args.index)
    }
    AttachmentOpening {
        id: viewerOpening
        context: root
    }

    // The distance between the view's bottom edge and the newest row's end.
    function distanceFromNewest(): real {
        return Math.max(0, list.originY + list.contentHeight + list.bottomMargin - (list.contentY + list.height))
    }
    // Rows of unknown height are estimated until they are built, so the end
    // moves while rows near it are laid out: the list stays at its end until
    // the reader scrolls away.
    property bool following: true
    function toNewest() {
        root.following = true
        root.keepAtEnd()
    }
    property bool positioning: false
    // A move that is not the list's own positioning or glide is the reader's.
    function noteContentY() {
        const distance = root.distanceFromNewest()
        if (!root.positioning && !glide.running)
            root.following = distance <= 12
        root.controller.noteScroll(distance)
        root.controller.actions.noteScrolled()
    }
    // The list's contentY with the newest row at the bottom. Rows that do not
    // fill the view sit there too, above the composer, as the view's own
    // bounds keep them: placed at the top instead, the first drag or
    // secondary click would snap them down.
    function endY(): real {
        return list.originY + list.contentHeight + list.bottomMargin - list.height
    }
    // The oldest end: the first row below the header (and the pinned bar).
    function topY(): real {
        return Math.min(list.originY - list.topMargin, root.endY())
    }
    function keepAtEnd() {
        if (!root.following)
            return
        root.positioning = true
        // Builds the newest rows, then leaves the bottom margin under the newest one.
        list.positionViewAtBeginning()
        list.contentY = root.endY()
        root.positioning = false
        root.controller.noteScroll(root.distanceFromNewest())
    }
    // At rest at the oldest end the history's first card sits below the
    // header and the pinned bar (the viewport brings it down to the margin).
    function settleTop() {
        if (list.moving || glide.running || root.positioning)
            return
        root.positioning = true
        viewport.settleOldestEnd()
        root.positioning = false
    }
    // An animated scroll to a distance from the newest end (the jump button, the return pill).
    function glideTo(distance: real, duration: int) {
        const end = root.endY()
        glide.stop()
        glide.to = Math.max(root.topY(), end - distance)
        glide.duration = duration
        glide.toNewest = distance <= 0
        root.following = false
        glide.start()
    }
    NumberAnimation {
        id: glide
        property bool toNewest: false
        target: list
        property: "contentY"
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1]
        onFinished: {
            if (glide.toNewest)
                root.toNewest()
        }
    }

    // A room without messages shows the empty state under the header in place of the list.
    V2EmptyState {
        objectName: "chatRoomEmpty"
        visible: !root.controller.rows.hasMessages
        y: root.topPadding
        width: root.width
        height: Math.max(0, root.height - root.topPadding - root.bottomPadding)
        title: "暂无消息"
        icon: "💬"
    }

    ListView {
        id: list
        objectName: "chatRoomList"
        anchors.fill: parent
        visible: root.controller.rows.hasMessages
        topMargin: root.topPadding
        bottomMargin: root.bottomPadding
        leftMargin: 16
        rightMargin: 16
        clip: true
        activeFocusOnTab: true
        // Rows a little ahead of the view are ready before they show; a row
        // that scrolls out is kept for the next one that scrolls in, so a
        // scroll builds no rows and frees none.
        cacheBuffer: Math.min(list.height, 600)
        reuseItems: true
        // The list has no current row: a current row would be kept built
        // wherever it scrolls to, and the list's stand-in highlight would
        // glide after it at its own slow pace, frame after frame, long after
        // the rows have come to rest.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        verticalLayoutDirection: ListView.BottomToTop
        model: root.controller.rows
        Accessible.role: Accessible.List
        Accessible.name: "消息列表"
        delegate: ChatMessageRow {
            id: messageRow
            width: list.width - list.leftMargin - list.rightMargin
            multiSelect: root.controller.actions.multiSelect
            selected: root.controller.actions.selectedCount >= 0 && root.controller.actions.isSelected(messageRow.row.messageId)
            highlighted: root.controller.actions.highlightId === messageRow.row.messageId
            pulsing: root.controller.actions.pulseSerial >= 0 && root.controller.actions.isPulsing(messageRow.row.messageId)
            onMenuRequested: (anchor) => root.messageMenuRequested(messageRow.row.messageId, messageRow.row.key, anchor)
            onReactionTapped: (key) => root.controller.actions.toggleReactionNow(messageRow.row.messageId, key)
            onSelectionToggled: root.controller.actions.toggleSelect(messageRow.row.messageId)
            // A completed swipe to the left quotes the row's message in the composer.
            onReplyRequested: root.controller.composer.startQuoteByKey(messageRow.row.key)
            onReplyTargetTapped: root.controller.actions.openReplyTargetNow(messageRow.row.messageId)
            onTaskOpened: (taskId) => root.controller.actions.openTask(taskId)
            onAvatarTapped: root.controller.actions.openSenderCard(messageRow.row.messageId)
            onImageOpened: (messageId) => root.openImage(messageId)
            windowWidth: root.width
            // Read for the history end only, so other rows do not follow the scroll.
            endInView: messageRow.isEnd && messageRow.y + messageRow.height > list.contentY
                       && messageRow.y < list.contentY + list.height
            myUserId: root.controller.myUserId
            voicePlayback: root.controller.voice
        }
        onContentYChanged: root.noteContentY()
        onContentHeightChanged: {
            keepLater.call()
            topLater.call()
        }
        onHeightChanged: keepLater.call()
        onBottomMarginChanged: keepLater.call()
        // The pinned bar arriving or leaving moves the rows' top edge.
        onTopMarginChanged: {
            keepLater.call()
            topLater.call()
        }
        onMovementEnded: topLater.call()
        onOriginYChanged: topLater.call()
        onCountChanged: {
            // The first rows of an opening start at the newest end.
            if (!root.opened && list.count > 1) {
                root.opened = true
                root.following = true
                keepLater.call()
            }
        }
        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_End) {
                root.controller.jumpToLatest()
                event.accepted = true
            }
        }
    }
    property bool opened: false
    // The list's positioning once the rows of this turn are laid out.
    LaterCall {
        id: keepLater
        onTriggered: root.keepAtEnd()
    }
    LaterCall {
        id: topLater
        onTriggered: root.settleTop()
    }
    LaterCall {
        id: newestLater
        onTriggered: root.toNewest()
    }
    // The rows a jump left behind go once the list rests; a scroll keeps the few it reuses.
    RowPoolDrain {
        view: list
    }
    // A wheel notch moves the list three lines, however fast the notches come.
    WheelStepScroll {
        view: list
    }
    // The whole list repaints while it scrolls: said once, for the software renderer.
    ScrollRepaintRegion {
        anchors.fill: list
        z: list.z + 1
        view: list
        visible: list.visible
    }

    // The room's jumps (pins, replies, search hits, the first unread) drive the list through it.
    RoomListViewport {
        id: viewport
        view: list
        rows: root.controller.rows
        actions: root.controller.actions
        freeSpace: root.bottomPadding
    }

    // A tap on the list closes the tray and the panel and takes the focus from the input.
    TapHandler {
        onTapped: root.controller.tapList()
    }

    Connections {
        target: root.controller
        function onScrollToNewestRequested(animated: bool) {
            if (animated)
                root.glideTo(0, 420)
            else
                newestLater.call()
        }
        // Only while the reader is still at the end when the rows are laid out.
        function onFollowNewestRequested() {
            keepLater.call()
        }
    }
}
