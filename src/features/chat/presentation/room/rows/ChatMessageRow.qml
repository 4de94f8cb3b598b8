pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// One item of the room list (ChatRoomRowModel): a message with its time
// label, the unread divider and, in multi-select mode, its selection circle;
// an album member's empty place; or the history end. It lays out and
// animates; what it shows comes with the row, what it asks for goes out as
// signals the page connects.
Item {
    id: root
    required property chatMessageRow row
    required property int index

    // Given by the page.
    property real windowWidth: 420
    property real bubbleRadius: 20
    property real fontSize: 15.5
    property string myUserId: ""
    property bool multiSelect: false
    property VoicePlaybackController voicePlayback: null
    property bool selected: false
    // The jump highlight (1200 ms) and the reaction pop of this row.
    property bool highlighted: false
    property bool pulsing: false
    // The hall's colour for the history end.
    property color roomTone: Tokens.palette.accent
    // The history end lies within the list's view (its spinner turns only then).
    property bool endInView: true

    // The message menu: at the bubble's rectangle in window coordinates, or
    // without one (an empty rectangle) from the failed mark and the keyboard.
    signal menuRequested(rect anchor)
    // A completed swipe to the left: quote this message.
    signal replyRequested()
    signal reactionTapped(string reactionKey)
    signal avatarTapped(string userId)
    signal taskOpened(string taskId)
    signal replyTargetTapped(string messageId)
    signal imageOpened(string messageId)
    signal voiceToggled()
    signal voiceSought(real positionMs)
    signal linkTapped(string link)
    signal selectionToggled()

    readonly property bool isMember: root.row.shape === ChatRowKinds.AlbumMember
    readonly property bool isEnd: root.row.shape === ChatRowKinds.HistoryEnd
    readonly property bool isBubble: root.row.shape === ChatRowKinds.Bubble
    readonly property bool isLine: root.row.shape === ChatRowKinds.SystemLine
                                   || root.row.shape === ChatRowKinds.Recalled
    readonly property real maxBubble: root.windowWidth * 0.74
    readonly property bool mine: root.row.mine

    function openMenuAt(item: Item): void {
        if (root.multiSelect)
            return
        root.menuRequested(OrvaneModals.windowRect(item))
    }

    objectName: "chat-row-" + root.row.key
    implicitHeight: root.isMember ? 0 : column.height
    height: implicitHeight
    visible: !root.isMember
    activeFocusOnTab: !root.isMember
    Accessible.role: Accessible.ListItem
    Accessible.name: root.row.accessibleName
    Keys.onMenuPressed: root.openMenuAt(root)
    Keys.onReturnPressed: if (root.multiSelect && root.row.selectable) root.selectionToggled()

    // The rare parts of a row are made only for the rows that show them.
    // The jump highlight band: made the first time the row is highlighted,
    // then kept for its fade.
    property bool highlightMade: false
    onHighlightedChanged: if (root.highlighted) root.highlightMade = true
    Component.onCompleted: if (root.highlighted) root.highlightMade = true

    // The room's list reuses rows that scroll out for the rows that scroll in:
    // a row leaves with its motion ended and takes up its next message as a
    // row made for it would. A row waiting in the pool keeps the place and
    // the message it had, so it counts as out of view (the history end's
    // spinner stops there).
    property bool pooled: false
    ListView.onPooled: {
        root.pooled = true
        entrance.settle()
        swipeRow.settle()
    }
    ListView.onReused: {
        root.pooled = false
        entrance.replay()
        if (root.highlighted)
            root.highlightMade = true
    }
    MadeWhen {
        when: root.highlightMade
        ChatHighlightBand {
            id: band
            property bool lit: false
            width: root.width
            height: root.height
            highlighted: band.lit && root.highlighted
            Component.onCompleted: band.lit = true
        }
    }

    Column {
        id: column
        width: root.width
        visible: !root.isMember

        MadeWhen {
            when: root.isEnd
            ChatHistoryEnd {
                width: column.width
                hasMoreBefore: root.row.hasMoreBefore
                inView: root.endInView && !root.pooled
                hall: root.row.originHall
                title: root.row.lineText
                line: root.row.originLine
                tone: root.roomTone
            }
        }
        MadeWhen {
            when: root.row.carriesDivider
            ChatUnreadDivider {
                width: column.width
            }
        }
        MadeWhen {
            when: root.row.showsTime && !root.isEnd
            FleurRule {
                objectName: "row-time-label"
                smooth: false
                width: column.width
                label: root.row.timeLabel
                Accessible.role: Accessible.StaticText
                Accessible.name: root.row.timeLabel
            }
        }
        Item {
            id: line
            width: column.width
            visible: !root.isEnd
            height: visible ? Math.max(swipeRow.height, checkCircle.height) : 0

            // The selection circle in multi-select mode.
            RoundRect {
                id: checkCircle
                objectName: "row-select-circle"
                visible: root.multiSelect && root.row.selectable
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? 22 : 0
                height: 22
                radius: 11
                color: root.selected ? Tokens.palette.accent : "transparent"
                border.width: root.selected ? 0 : 1.5
                border.color: Tokens.palette.textTertiary
                Behavior on color { ColorAnimation { duration: 160 } }
                MadeWhen {
                    when: root.selected
                    KitIcon {
                        x: 4
                        y: 4
                        width: 14
                        height: 14
                        name: "check"
                        color: "white"
                    }
                }
            }
            ChatSwipeRow {
                id: swipeRow
                objectName: "row-swipe"
                x: checkCircle.visible ? 30 : 0
                width: line.width - x
                swipeEnabled: root.row.swipeEnabled && !root.multiSelect
                enabled: !root.multiSelect
                onReplied: root.replyRequested()

                ChatRowEntrance {
                    id: entrance
                    width: swipeRow.width
                    animate: root.row.fresh
                    grow: root.row.grows
                    // System and recalled rows rise straight up; own rows from below
                    // right, others' from the left.
                    startX: !root.isBubble ? 0 : (root.mine ? 0 : -36)
                    startY: !root.isBubble ? 16 : (root.mine ? 28 : 10)
                    anchorRight: root.mine && root.isBubble

                    Item {
                        id: rowBody
                        width: entrance.width
                        height: childrenRect.height
                        MadeWhen {
                            when: root.isLine
                            ChatSystemLine {
                                width: rowBody.width
                                text: root.row.lineText
                                icon: root.row.shape === ChatRowKinds.Recalled ? "refresh" : "info"
                                maxWidth: Math.max(120, root.width - 48)
                            }
                        }

                        MadeWhen {
                            when: root.row.shape === ChatRowKinds.TaskPublished
                            Item {
                                width: rowBody.width
                                implicitHeight: card.height + 16
                                height: implicitHeight
                                ChatBountyCard {
                                    id: card
                                    y: 8
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(340, parent.width)
                                    taskId: root.row.taskId
                                    title: root.row.taskTitle
                                    urgent: root.row.taskUrgent
                                    spaceName: root.row.taskSpaceName
                                    headline: root.row.taskHeadline
                                    onOpened: (taskId) => root.taskOpened(taskId)
                                }
                            }
                        }

                        MadeWhen {
                            when: root.isBubble
                            Item {
                                id: bubbleRow
                                width: rowBody.width
                                implicitHeight: (root.row.groupedWithOlder ? 3 : 10) + bubbleColumn.height
                                height: implicitHeight

                                // Others: the avatar slot, shown beside the last bubble of a group.
                                Item {
                                    id: avatarSlot
                                    visible: !root.mine
                                    width: root.mine ? 0 : 36
                                    height: 36
                                    anchors.bottom: parent.bottom
                                    MadeWhen {
                                        when: root.row.showsAvatar && !root.mine
                                        UserAvatar {
                                            objectName: "row-avatar"
                                            size: 36
                                            name: root.row.senderName.length > 0 ? root.row.senderName : "?"
                                            spec: root.row.senderAvatarPreset
                                            activeFocusOnTab: !root.multiSelect && root.row.senderId.length > 0
                                            Keys.onReturnPressed: root.avatarTapped(root.row.senderId)
                                            TapHandler {
                                                enabled: !root.multiSelect && root.row.senderId.length > 0
                                                onTapped: root.avatarTapped(root.row.senderId)
                                            }
                                        }
                                    }
                                }
                                // Own: the send status left of the bubble.
                                Item {
                                    id: status
                                    visible: root.mine
                                    width: root.row.failed ? 18 : 14
                                    height: root.row.failed ? 18 : 14
                                    anchors.right: bubbleColumn.left
                                    anchors.rightMargin: 6
                                    anchors.bottom: parent.bottom
                                    anchors.bottomMargin: 10
                                    MadeWhen {
                                        when: root.mine && (root.row.pending || root.row.failed)
                                        Item {
                                            width: status.width
                                            height: status.height
                                            ChatPendingClock {
                                                objectName: "pending"
                                                visible: root.row.pending && !root.row.failed
                                                anchors.centerIn: parent
                                            }
                                            KitIcon {
                                                id: failedMark
                                                objectName: "failed"
                                                visible: root.row.failed
                                                anchors.fill: parent
                                                name: "error-outline"
                                                color: Tokens.palette.danger
                                                Accessible.role: Accessible.Button
                                                Accessible.name: "发送失败"
                                                Accessible.onPressAction: root.menuRequested(Qt.rect(0, 0, 0, 0))
                                                TapHandler { onTapped: root.menuRequested(Qt.rect(0, 0, 0, 0)) }
                                                SequentialAnimation on x {
                                                    running: failedMark.visible && AmbientMotion.accents
                                                    loops: 1
                                                    NumberAnimation { to: -7; duration: 60 }
                                                    NumberAnimation { to: 7; duration: 90 }
                                                    NumberAnimation { to: -4; duration: 80 }
                                                    NumberAnimation { to: 0; duration: 70 }
                                                }
                                            }
                                        }
                                    }
                                }

                                Column {
                                    id: bubbleColumn
                                    y: root.row.groupedWithOlder ? 3 : 10
                                    x: root.mine ? bubbleRow.width - width - 2 : avatarSlot.width + 8
                                    // The labels around the bubble are made only for the rows that
                                    // show them; each slot is as wide as its label with its margin.
                                    readonly property real nameWidth: nameSlot.width
                                    readonly property real forwardWidth: forwardSlot.width > 0 ? forwardSlot.width + 4 : 0
                                    readonly property real mentionWidth: mentionSlot.width > 0 ? mentionSlot.width + 2 : 0
                                    readonly property real editedWidth: editedSlot.width > 0 ? editedSlot.width + 2 : 0
                                    width: Math.max(Math.max(nameWidth, forwardWidth), Math.max(Math.max(mentionWidth, editedWidth),
                                                                                              bubbleHolder.width))
                                    spacing: 0

                                    Item {
                                        id: nameSlot
                                        width: childrenRect.width
                                        height: childrenRect.height
                                        MadeWhen {
                                            when: root.row.showSenderName
                                            KitText {
                                                objectName: "row-sender-name"
                                                x: 4
                                                width: Math.min(implicitWidth, root.maxBubble - 4)
                                                height: implicitHeight + 4
                                                text: root.row.senderName
                                                color: Tokens.palette.textSecondary
                                                font.pixelSize: 12
                                                font.weight: Font.DemiBold
                                            }
                                        }
                                    }
                                    Item {
                                        id: forwardSlot
                                        x: root.mine ? bubbleColumn.width - width - 4 : 4
                                        width: childrenRect.width
                                        height: childrenRect.height
                                        MadeWhen {
                                            when: root.row.forwardedLabel.length > 0
                                            Row {
                                                height: implicitHeight + 3
                                                spacing: 3
                                                KitIcon {
                                                    width: 12
                                                    height: 12
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    name: "share"
                                                    color: Tokens.palette.textTertiary
                                                }
                                                KitText {
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: root.row.forwardedLabel
                                                    color: Tokens.palette.textTertiary
                                                    font: Tokens.labelFont(11.5, 500)
                                                }
                                            }
                                        }
                                    }
                                    Item {
                                        id: mentionSlot
                                        x: root.mine ? bubbleColumn.width - width - 2 : 2
                                        width: childrenRect.width
                                        height: childrenRect.height
                                        MadeWhen {
                                            when: root.row.showsMentionHeader
                                            KitText {
                                                objectName: "row-mention-header"
                                                width: Math.min(implicitWidth, root.maxBubble - 2)
                                                height: implicitHeight + 4
                                                text: root.row.mentionText
                                                color: root.row.mentionsMe && !root.mine ? Tokens.palette.warning : Tokens.palette.accent
                                                font: Tokens.labelFont(12.5, 600)
                                            }
                                        }
                                    }
                                    Item {
                                        id: bubbleHolder
                                        objectName: "row-bubble"
                                        // With reactions: 16 px above for the cluster, 12 px on the inner side.
                                        readonly property real roomAbove: root.row.hasReactions ? 16 : 0
                                        readonly property real roomInside: root.row.hasReactions ? 12 : 0
                                        x: root.mine ? bubbleColumn.width - width : 0
                                        width: Math.max(root.row.hasReactions ? 56 : 0, content.width) + roomInside
                                        height: content.height + roomAbove

                                        ChatBubbleContent {
                                            id: content
                                            x: root.mine ? bubbleHolder.roomInside : 0
                                            y: bubbleHolder.roomAbove
                                            row: root.row
                                            maxWidth: root.maxBubble
                                            windowWidth: root.windowWidth
                                            bubbleRadius: root.bubbleRadius
                                            fontSize: root.fontSize
                                            multiSelect: root.multiSelect
                                            voicePlayback: root.voicePlayback
                                            onTaskOpened: (taskId) => root.taskOpened(taskId)
                                            onReplyTargetTapped: (messageId) => root.replyTargetTapped(messageId)
                                            onImageOpened: (messageId) => root.imageOpened(messageId)
                                            onVoiceToggled: root.voiceToggled()
                                            onVoiceSought: (ms) => root.voiceSought(ms)
                                            onLinkTapped: (link) => root.linkTapped(link)

                                            TapHandler {
                                                acceptedButtons: Qt.LeftButton | Qt.RightButton
                                                enabled: !root.multiSelect
                                                onLongPressed: root.openMenuAt(content)
                                                onTapped: (point, button) => {
                                                    if (button === Qt.RightButton || root.row.failed)
                                                        root.openMenuAt(content)
                                                }
                                            }
                                        }
                                        ChatRowReactionsSlot {
                                            x: root.mine ? 0 : bubbleHolder.width - width
                                            y: 0
                                            row: root.row
                                            myUserId: root.myUserId
                                            pulsing: root.pulsing
                                            visible: root.row.hasReactions
                                            onReactionTapped: (key) => root.reactionTapped(key)
                                        }
                                    }
                                    Item {
                                        id: editedSlot
                                        x: root.mine ? bubbleColumn.width - width - 2 : 2
                                        width: childrenRect.width
                                        height: childrenRect.height
                                        MadeWhen {
                                            when: root.row.edited
                                            KitText {
                                                height: implicitHeight + 2
                                                topPadding: 2
                                                text: "已编辑"
                                                color: Tokens.palette.textTertiary
                                                font: Tokens.labelFont(10.5, 400)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            TapHandler {
                // In multi-select mode the whole line toggles the selection.
                enabled: root.multiSelect
                onTapped: if (root.row.selectable) root.selectionToggled()
            }
        }
    }
}
