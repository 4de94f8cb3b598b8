import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets
import Orvane.Orvanes

// The management page of one space: title, settings and invite codes, and
// leaving or deleting. Rules and state live in OrvaneManageController.
Item {
    id: root
    required property string orvaneId

    readonly property OrvaneManageController controller: handle.controller
    readonly property bool ready: root.controller ? root.controller.detailReady : false
    readonly property bool twoColumns: root.width >= 900

    // The avatar row asks for a picked and cropped image; whoever shows the
    // page answers with avatarPicked(path), or nothing when the user gives up.
    signal avatarPickRequested(string title)
    function avatarPicked(path: string) {
        if (root.controller && path !== "")
            root.controller.changeAvatar(path)
    }

    PeopleRoutes {
        id: people
        onJoinRequestsClosed: requestsCard.reload()
    }

    OrvaneManageHandle {
        id: handle
        key: root.orvaneId
    }

    PageBar {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        Button {
            objectName: "orvane-manage-refresh"
            visible: root.controller ? !root.controller.busy : false
            text: "刷新"
            activeFocusOnTab: true
            Accessible.name: text
            onClicked: if (root.controller) root.controller.refresh()
        }
    }

    Connections {
        target: root.controller
        function onClosed() {
            bar.back()
        }
    }

    OrvanePageLoading {
        anchors.fill: parent
        visible: root.controller ? root.controller.detailLoading : false
        label: "正在核对名册…"
    }

    OrvaneErrorView {
        anchors.centerIn: parent
        width: Math.min(520, parent.width - 32)
        visible: root.controller ? !root.ready && root.controller.detailError !== "" : false
        message: root.controller ? root.controller.detailError : ""
        onRetry: if (root.controller) root.controller.refresh()
    }

    Flickable {
        id: scroller
        objectName: "orvane-manage-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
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
                title: root.controller ? root.controller.name : ""
                count: root.controller ? root.controller.memberCount : 0
                subtitle: root.controller ? root.controller.roleLabel : ""
            }

            Item { width: 1; height: 10 }
            JoinRequestsCard {
                id: requestsCard
                width: parent.width
                orvaneId: root.orvaneId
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
                    orvaneId: root.orvaneId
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
