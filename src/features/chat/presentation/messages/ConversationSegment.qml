pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The conversation segment: every hall and direct chat in list order, with
// pull-to-refresh and the states of a loading, failed or empty list.
Item {
    id: segment
    required property MessagesTabController controller
    required property ConversationsController conversations
    property bool active: true
    property string selectedKey: ""
    signal conversationOpened(string conversationId)

    // The conversations' state; null for a moment while the session is replaced.
    readonly property bool live: !!segment.conversations
    readonly property bool hasValue: segment.live && segment.conversations.hasValue
    readonly property bool loading: segment.live && segment.conversations.loading
    readonly property string loadError: segment.live ? segment.conversations.error : ""
    readonly property bool empty: segment.hasValue && list.count === 0

    // The loading, error and empty states exist only while they show.
    MadeWhen {
        when: segment.loading && !segment.hasValue
        V2LoadingList {
            x: 16
            y: 12
            width: segment.width - 32
            itemCount: 3
            minCardHeight: 72
        }
    }
    MadeWhen {
        when: !segment.loading && !segment.hasValue && segment.loadError !== ""
        V2ErrorState {
            x: 16
            y: 24
            width: segment.width - 32
            title: "没有加载出来"
            error: StateRules.fromScriptError(segment.loadError, "")
            onRetry: segment.controller.retryConversations()
        }
    }
    MadeWhen {
        when: segment.empty
        V2EmptyState {
            objectName: "conversations-empty"
            y: 40
            width: segment.width
            title: "暂无会话"
            icon: "✉"
        }
    }
    ListView {
        id: list
        objectName: "conversation-list"
        anchors.fill: parent
        topMargin: 14 + 10
        bottomMargin: 16
        spacing: 9
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: "会话列表"
        model: segment.live ? segment.conversations.conversations : null
        onDragEnded: if (list.verticalOvershoot < -40) segment.controller.refreshConversations()
        delegate: Item {
            id: rowItem
            required property conversationRow conversation
            required property int index
            objectName: "conversation-item-" + rowItem.conversation.conversationId
            width: ListView.view.width
            height: card.height
            ConversationCard {
                id: card
                x: 16
                width: parent.width - 32
                row: rowItem.conversation
                animate: segment.active
                selected: segment.selectedKey !== "" && segment.selectedKey === "chat:" + rowItem.conversation.conversationId
                focus: rowItem.ListView.isCurrentItem
                onOpened: segment.conversationOpened(rowItem.conversation.conversationId)
                onActionsRequested: segment.showActions(rowItem.conversation, card)
            }
        }
    }
    KitSpinner {
        visible: segment.controller.refreshing.busy
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
    }

    function showActions(row: conversationRow, anchor: Item) {
        const pinned = row.pinned
        pinEntry.label = pinned ? "取消置顶" : "置顶会话"
        pinEntry.icon = pinned ? "push_pin_outlined" : "push_pin"
        rowSheet.title = row.title
        rowSheet.key = row.conversationId
        rowSheet.open(anchor)
    }
    OrvaneActionSheet {
        id: rowSheet
        ModalEntry { id: pinEntry; value: "toggle-pin" }
        onDecided: (value) => {
            if (value === "toggle-pin")
                segment.controller.togglePin(rowSheet.key)
        }
    }
}
