import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets
import Orvane.Orvanes

// What the management page shows of its space's controller.
Item {
    id: root
    required property OrvaneManageController controller
    required property string orvaneId
    // The space's members and pending join requests, for the preview and the card.
    required property OrvaneMembersController members
    required property JoinRequestsCardController joinRequests

    readonly property bool ready: root.controller.detailReady
    readonly property bool twoColumns: root.width >= 900

    signal avatarPickRequested(string title)
    signal botsRequested()

    PeopleRoutes {
        id: people
        onJoinRequestsClosed: requestsCard.reload()
    }

    PageBar {
        id: bar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        // No refresh while a change runs.
        canRefresh: !root.controller.busy
        onRefreshRequested: root.controller.refresh()
    }

    Connections {
        target: root.controller
        function onClosed() {
            bar.goBack()
        }
    }

    OrvanePageLoading {
        anchors.fill: parent
        visible: root.controller.detailLoading
        label: "正在核对名册…"
    }

    OrvaneErrorView {
        objectName: "orvane-error-view"
        anchors.centerIn: parent
        width: Math.min(520, parent.width - 32)
        visible: !root.ready && root.controller.detailError !== ""
        message: root.controller.detailErrorInfo.message
        code: root.controller.detailErrorInfo.code
        requestId: root.controller.detailErrorInfo.requestId
        onRetry: root.controller.refresh()
    }

    Flickable {
        id: scroller
        objectName: "orvane-manage-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height + 16
        visible: root.ready
        contentWidth: width
        contentHeight: content.implicitHeight + 28 + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(980, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            VurirePageTitle {
                objectName: "orvane-manage-title"
                width: parent.width
                compact: true
                title: root.controller.name
                count: root.controller.memberCount
                subtitle: root.controller.roleLabel
            }

            Item { width: 1; height: 10 }
            JoinRequestsCard {
                id: requestsCard
                width: parent.width
                controller: root.joinRequests
                onAllRequested: people.open(root, joinRequestsPage, "orvane-join-requests", root.orvaneId)
            }
            Item { width: 1; height: 24 }

            // Wide: the members preview at the left, the settings and the
            // invite codes in a column of 340 at the right.
            Flow {
                width: parent.width
                spacing: root.twoColumns ? 32 : 24
                flow: Flow.LeftToRight

                MembersPreview {
                    width: root.twoColumns ? parent.width - 340 - 32 : parent.width
                    controller: root.controller
                    members: root.members
                    onAllRequested: people.open(root, membersPage, "orvane-members", root.orvaneId)
                }
                Column {
                    width: root.twoColumns ? 340 : parent.width
                    spacing: root.twoColumns ? 16 : 24

                    SettingsSection {
                        width: parent.width
                        controller: root.controller
                        orvaneId: root.orvaneId
                        onAvatarPickRequested: function (title) { root.avatarPickRequested(title) }
                        onBotsRequested: root.botsRequested()
                    }
                    InviteCard {
                        objectName: "orvane-invite-card"
                        width: parent.width
                        controller: root.controller
                    }
                }
            }
        }
    }

    Component {
        id: membersPage
        OrvaneMembersPage {}
    }
    Component {
        id: joinRequestsPage
        OrvaneJoinRequestsPage {}
    }
}
