import QtQuick
import QtQml.Models
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The tab's title with its unread total, the ribbon of three segments and
// the paged body: conversations, notifications and friends.
Item {
    id: body
    required property MessagesTabController controller
    required property ConversationsController conversations
    required property FriendsController friends
    property int segment: 0
    property string selectedKey: ""
    property Component notificationsPage: null
    signal segmentPicked(int segment)
    signal pageRequested(string key)
    signal conversationOpened(string conversationId)
    signal userCardRequested(string userId)
    signal directChatRequested(string userId)

    // The body's fractional page, the selected segment until it is laid out.
    readonly property real page: pager.width > 0 ? pager.contentX / pager.width : body.segment

    function goTo(target: int) {
        const move = body.controller.segmentChanged(target, body.page, !AmbientMotion.enabled)
        if (move === MessagesTabController.Jump) {
            slide.stop()
            pager.contentX = target * pager.width
        } else if (move === MessagesTabController.Animate) {
            slide.stop()
            slide.to = target * pager.width
            slide.start()
        }
    }
    onSegmentChanged: body.goTo(body.segment)
    // A swipe settled on `page`: the segment follows it.
    function settle(to: int) {
        if (body.controller.swiped(to, body.segment))
            body.segmentPicked(to)
    }
    Component.onCompleted: pager.contentX = body.segment * pager.width
    // Whether a segment is on screen: the chosen one, and any while the pages move.
    function segmentShown(index: int): bool {
        return index === body.segment || pager.moving || slide.running
    }

    Column {
        id: header
        x: 16
        width: parent.width - 32
        topPadding: 12
        VurirePageTitle {
            width: parent.width
            title: "信笺"
            count: body.controller.titleCount
            Accessible.name: "信笺"
            CircleIconButton {
                objectName: "messages-add-friend"
                icon: "plus"
                diameter: 40
                Accessible.name: "添加好友"
                onClicked: body.pageRequested("add-friend")
            }
        }
        Item { width: 1; height: 10 }
        RibbonTabs {
            width: parent.width
            selected: body.segment
            page: body.page
            controller: body.controller
            onPicked: function (i) { body.segmentPicked(i) }
        }
    }

    ListView {
        id: pager
        objectName: "messages-pager"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        cacheBuffer: width * 3
        onWidthChanged: pager.contentX = body.segment * pager.width
        onMovementEnded: body.settle(Math.round(pager.contentX / Math.max(1, pager.width)))
        NumberAnimation {
            id: slide
            target: pager
            property: "contentX"
            duration: 380
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.2, 0.9, 0.25, 1.0, 1, 1]
        }
        model: ObjectModel {
            // A segment off the screen is hidden (and out of the accessibility
            // tree) unless a swipe or a slide is bringing it in.
            ConversationSegment {
                width: pager.width
                height: pager.height
                visible: body.segmentShown(0)
                active: body.segment === 0
                selectedKey: body.selectedKey
                controller: body.controller
                conversations: body.conversations
                onConversationOpened: function (id) { body.conversationOpened(id) }
            }
            // The notification center is built when it first comes on screen and kept from then on.
            Item {
                id: notificationsSlot
                objectName: "messages-notifications"
                width: pager.width
                height: pager.height
                visible: body.segmentShown(1)
                property bool reached: false
                onVisibleChanged: {
                    if (visible)
                        notificationsSlot.reached = true
                }
                Loader {
                    anchors.fill: parent
                    active: notificationsSlot.reached || notificationsSlot.visible
                    sourceComponent: body.notificationsPage
                }
            }
            FriendSegment {
                width: pager.width
                height: pager.height
                visible: body.segmentShown(2)
                controller: body.controller
                friends: body.friends
                onPageRequested: function (k) { body.pageRequested(k) }
                onUserCardRequested: function (id) { body.userCardRequested(id) }
                onDirectChatRequested: function (id) { body.directChatRequested(id) }
            }
        }
    }
    // The body fades in under the ribbon.
    Rectangle {
        anchors.top: pager.top
        width: parent.width
        height: 18
        gradient: Gradient {
            GradientStop { position: 0; color: Tokens.palette.background }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
