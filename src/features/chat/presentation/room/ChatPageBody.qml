pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Bots

// The room screen: the backdrop, the list, the fade under the top edge, the
// header and pinned bar, the sticker panel's slot, the bottom bar with the
// composer, and the floating buttons, placed from the bar's distance to the
// window's bottom edge.
Item {
    id: root
    objectName: "chatPageBody"
    required property ChatPageController controller
    property string initialMessageId: ""
    readonly property chatPageHeader header: root.controller.header
    readonly property chatPinnedBarInfo pinned: root.controller.pinnedBar
    // The window's top padding (none on a desktop window).
    readonly property real topPad: 0
    // The list's room above its rows: the header, and the pinned bar when there are pins.
    readonly property real listTop: root.topPad + 74 + (root.pinned.count > 0 ? 48 : 0)
    // The room's actions: the sheets and pickers the page opens.
    readonly property ChatRoomActions actionsHost: roomActions

    Accessible.role: Accessible.Pane
    Accessible.name: root.header.title

    onHeightChanged: root.controller.noteWindowHeight(root.height)
    Component.onCompleted: {
        root.controller.noteWindowHeight(root.height)
        // A desktop window reports no keyboard and no bottom safe area.
        root.controller.noteKeyboardMetrics(0, 0)
        if (root.initialMessageId.length > 0)
            initialLater.call()
    }
    LaterCall {
        id: initialLater
        onTriggered: root.showInitialMessage()
    }
    function showInitialMessage() {
        root.controller.showMessage(root.initialMessageId)
    }

    ChatBackdrop {
        anchors.fill: parent
    }

    // Loading and error states.
    Column {
        visible: root.controller.mode !== ChatPageController.Room
        x: 20
        y: 16
        width: root.width - 40
        spacing: 18
        VurireBackRow {}
        // The loading and error states exist only while they show.
        MadeWhen {
            when: root.controller.mode === ChatPageController.Loading
            V2LoadingList {
                objectName: "chatPageLoading"
                width: parent.width
                itemCount: 3
                minCardHeight: 56
            }
        }
        MadeWhen {
            when: root.controller.mode === ChatPageController.Error
            V2ErrorState {
                objectName: "chatPageError"
                width: parent.width
                error: root.controller.errorInfo
                onRetry: root.controller.reload()
            }
        }
    }

    // The room's content is at most 1200 px wide, centred.
    Item {
        id: roomLayers
        width: Math.min(parent.width, 1200)
        height: parent.height
        x: (parent.width - width) / 2
        visible: root.controller.mode === ChatPageController.Room

        // The rows show between the bars only: nothing blurs what would pass
        // under the header, the pinned bar or the bottom bar, so nothing does.
        // The list keeps the page's size and paddings; this only clips it.
        Item {
            id: listWindow
            objectName: "chatRoomListWindow"
            readonly property real upperEdge: pinnedBar.visible ? pinnedBar.y + pinnedBar.height : header.y + header.height
            y: listWindow.upperEdge
            width: parent.width
            height: Math.max(0, bottomBar.y - listWindow.upperEdge)
            clip: true

            ChatRoomList {
                onMessageMenuRequested: (messageId, rowKey, anchor) => roomActions.menu.open(messageId, rowKey, anchor)
                id: roomList
                y: -listWindow.y
                width: roomLayers.width
                height: roomLayers.height
                controller: root.controller
                topPadding: root.listTop
                bottomPadding: root.controller.barHeight + 8 + root.controller.barBottom
            }
        }

        // A fade under the top edge.
        Rectangle {
            x: 0
            y: 0
            width: parent.width
            height: root.topPad + 14
            enabled: false
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.rgba(Tokens.palette.background.r, Tokens.palette.background.g,
                                   Tokens.palette.background.b, 0.92)
                }
                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }
        }

        ChatHeader {
            id: header
            objectName: "chatHeader"
            x: 10
            y: root.topPad + 6
            width: parent.width - 20
            height: 58
            header: root.header
            controller: root.controller
        }

        ChatPinnedBar {
            id: pinnedBar
            objectName: "chat-pins-bar"
            visible: root.pinned.count > 0
            x: 10
            y: root.topPad + 70
            width: parent.width - 20
            info: root.pinned
            controller: root.controller
        }

        // A hall's pending bot requests for the user.
        BotRoomBanner {
            x: 10
            // Under the header, or under the pinned bar when there are pins.
            y: root.topPad + 70 + (root.pinned.count > 0 ? 48 : 0)
            width: parent.width - 20
            orvaneId: root.controller.composer.isHall ? root.header.spaceId : ""
        }

        // The sticker panel's slot, in the keyboard's place.
        Item {
            id: panelSlot
            objectName: "chatPanelSlot"
            x: 0
            y: parent.height - height
            width: parent.width
            height: root.controller.panelSlotHeight > 0.5 ? root.controller.panelSlotHeight : 0
            clip: true
            // Built the first time the panel opens, then kept: a room that
            // never shows it never makes its emoji grid.
            property bool wanted: false
            onHeightChanged: {
                if (height > 0)
                    wanted = true
            }
            KitPageHost {
                width: panelSlot.width
                height: root.controller.panelHeight
                visible: panelSlot.height > 0
                ready: panelSlot.wanted
                ChatStickerPicker {
                    width: panelSlot.width
                    height: root.controller.panelHeight
                    bottomInset: 12
                    controller: root.controller.actions.stickers
                }
            }
        }

        // The bottom bar, measured.
        ChatComposerSlot {
            id: bottomBar
            objectName: "chatBottomBar"
            actions: roomActions
            x: 0
            y: parent.height - root.controller.barBottom - height
            width: parent.width
            controller: root.controller
            onHeightChanged: barLater.call()
            Component.onCompleted: barLater.call()
        }

        // Hold to talk: the bar over the composer, the lock pill and the disc on the microphone.
        VoiceHoldLayer {
            anchors.fill: parent
            recorder: root.controller.recorder
            barBottom: root.controller.barBottom
        }

        Row {
            objectName: "chatFloatingButtons"
            spacing: root.controller.originVisible && root.controller.showJumpToLatest ? 8 : 0
            x: parent.width - 18 - width
            y: parent.height - (root.controller.barHeight + 12 + root.controller.barBottom) - height
            ChatReturnToOrigin {
                shown: root.controller.originVisible
                below: root.controller.originBelow
                onClicked: root.controller.returnToOrigin()
            }
            ChatJumpToLatest {
                shown: root.controller.showJumpToLatest
                label: root.controller.jumpLabel
                onClicked: root.controller.jumpToLatest()
            }
        }
    }

    NumberAnimation {
        id: panelAnimation
        target: root.controller
        property: "panelProgress"
        duration: 220
    }
    Connections {
        target: root.controller
        function onPanelAnimationRequested(target: real, jump: bool) {
            panelAnimation.stop()
            if (jump) {
                root.controller.panelProgress = target
                return
            }
            panelAnimation.to = target
            panelAnimation.start()
        }
    }

    function reportBar() {
        root.controller.noteBarHeight(bottomBar.height)
    }
    // The bar's measured height, after the frame.
    LaterCall {
        id: barLater
        onTriggered: root.reportBar()
    }

    // The message menu, the pins and settings sheets and the multi-select bar.
    ChatRoomActions {
        id: roomActions
        anchors.fill: parent
        controller: root.controller
    }
}
