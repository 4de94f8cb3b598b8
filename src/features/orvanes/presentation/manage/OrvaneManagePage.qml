pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.OrvaneManage

// The management page of one space: title, settings and invite codes, and
// leaving or deleting. Rules and state live in OrvaneManageController.
Item {
    id: root
    required property string orvaneId

    readonly property OrvaneManageController controller: handle.controller
    readonly property bool twoColumns: root.width >= 900

    OrvaneManageHandle {
        id: handle
        key: root.orvaneId
    }

    Connections {
        target: root.controller
        function onClosed() {
            const nav = OrvaneModals.navigatorOf(root)
            if (nav)
                nav.maybePop()
        }
    }

    function confirmRevoke(inviteId, code) {
        OrvaneModals.showOrvaneDialog(root, {
            title: "撤销邀请码",
            subtitle: "撤销后该邀请码不能再被用于加入岚驿。",
            maxWidth: 420,
            message: "确定撤销邀请码 " + code + "？",
            buttons: [
                { label: "保留", value: false, variant: "ghost" },
                { label: "撤销", value: true, variant: "danger" }
            ]
        }).then(function (answer) {
            if (answer === true && root.controller)
                root.controller.revokeInvite(inviteId)
        })
    }
    function confirmLeave() {
        OrvaneModals.showOrvaneDialog(root, {
            title: "退出岚驿",
            subtitle: "退出后需重新受邀才能加入。",
            maxWidth: 440,
            message: "确定退出「" + root.controller.name + "」？",
            buttons: [
                { label: "取消", value: false, variant: "ghost" },
                { label: "退出岚驿", value: true, variant: "danger" }
            ]
        }).then(function (answer) {
            if (answer === true && root.controller)
                root.controller.leave()
        })
    }
    function confirmDelete() {
        OrvaneModals.showOrvaneDialog(root, {
            title: "删除岚驿",
            subtitle: "删除后不可恢复，任务与蓝图将不可访问。",
            maxWidth: 460,
            message: "确定删除「" + root.controller.name + "」？",
            buttons: [
                { label: "取消", value: false, variant: "ghost" },
                { label: "删除岚驿", value: true, variant: "danger" }
            ]
        }).then(function (answer) {
            if (answer === true && root.controller)
                root.controller.deleteOrvane()
        })
    }

    OrvanePageLoading {
        anchors.fill: parent
        visible: root.controller !== null && root.controller.detailLoading
        label: "正在核对名册…"
    }

    OrvaneErrorView {
        anchors.centerIn: parent
        width: Math.min(520, parent.width - 32)
        visible: root.controller !== null && !root.controller.detailReady && root.controller.detailError !== ""
        message: root.controller ? root.controller.detailError : ""
        onRetry: root.controller.refresh()
    }

    Flickable {
        id: scroller
        objectName: "orvane-manage-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        visible: root.controller !== null && root.controller.detailReady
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
            spacing: 10

            VurirePageTitle {
                objectName: "orvane-manage-title"
                width: parent.width
                compact: true
                title: root.controller ? root.controller.name : ""
                count: root.controller ? root.controller.memberCount : 0
                subtitle: root.controller ? root.controller.roleLabel : ""
            }

            Item {
                width: 1
                height: 14
            }

            Flow {
                width: parent.width
                spacing: root.twoColumns ? 32 : 24

                Item {
                    // The members preview takes the free width on the left.
                    width: root.twoColumns ? content.width - 340 - 32 : content.width
                    height: 1
                    visible: false
                }

                Column {
                    width: root.twoColumns ? 340 : content.width
                    spacing: root.twoColumns ? 16 : 24

                    GroupedSection {
                        id: settings
                        objectName: "orvane-settings"
                        header: "岚驿设置"
                        footer: root.controller ? root.controller.settingsFooter : ""
                        readonly property bool canEdit: root.controller !== null && root.controller.canUpdateSettings
                                                        && !root.controller.busy
                        readonly property var shownRows: root.controller ? root.controller.settingsRows : []

                        GroupedRow {
                            objectName: "orvane-publish"
                            title: "成员可发布任务"
                            icon: root.controller && root.controller.membersCanPublish ? "edit" : "edit"
                            iconColor: root.controller && root.controller.membersCanPublish ? Tokens.palette.accent
                                                                                             : Tokens.palette.textTertiary
                            chevron: false
                            tapAction: settings.canEdit ? function () { root.controller.toggleSetting("membersCanPublish") } : null
                            trailing: Component {
                                MiniSwitch {
                                    value: root.controller !== null && root.controller.membersCanPublish
                                    interactive: root.controller !== null && root.controller.canUpdateSettings
                                }
                            }
                        }
                        GroupedRow {
                            objectName: "orvane-join-approval"
                            title: "加入需审批"
                            icon: "check-circle"
                            iconColor: root.controller && root.controller.joinApprovalRequired ? Tokens.palette.success
                                                                                                : Tokens.palette.textTertiary
                            chevron: false
                            tapAction: settings.canEdit ? function () { root.controller.toggleSetting("joinApprovalRequired") } : null
                            trailing: Component {
                                MiniSwitch {
                                    value: root.controller !== null && root.controller.joinApprovalRequired
                                    interactive: root.controller !== null && root.controller.canUpdateSettings
                                }
                            }
                        }
                        GroupedRow {
                            objectName: "orvane-hall-feed"
                            title: "新任务同步到大厅"
                            icon: "share"
                            iconColor: root.controller && root.controller.hallTaskFeed ? Tokens.palette.accent
                                                                                        : Tokens.palette.textTertiary
                            chevron: false
                            tapAction: settings.canEdit ? function () { root.controller.toggleSetting("hallTaskFeed") } : null
                            trailing: Component {
                                MiniSwitch {
                                    value: root.controller !== null && root.controller.hallTaskFeed
                                    interactive: root.controller !== null && root.controller.canUpdateSettings
                                }
                            }
                        }
                        GroupedRow {
                            objectName: "orvane-manage-bots"
                            visible: settings.shownRows.indexOf("bots") >= 0
                            title: "岚驿 Bot 管理"
                            icon: "more"
                            value: root.controller ? root.controller.botsTrailing : ""
                            chevron: true
                        }
                        GroupedRow {
                            objectName: "orvane-leave-trigger"
                            visible: settings.shownRows.indexOf("leave") >= 0
                            title: "退出岚驿"
                            icon: "back"
                            destructive: true
                            tapAction: root.controller && !root.controller.busy ? function () { root.confirmLeave() } : null
                        }
                        GroupedRow {
                            objectName: "orvane-delete-trigger"
                            visible: settings.shownRows.indexOf("delete") >= 0
                            title: "删除岚驿"
                            icon: "trash"
                            destructive: true
                            tapAction: root.controller && !root.controller.busy ? function () { root.confirmDelete() } : null
                        }
                    }

                    InviteCard {
                        objectName: "orvane-invite-card"
                        width: parent.width
                        visible: root.controller !== null
                        controller: root.controller
                        onRevokeRequested: function (inviteId, code) { root.confirmRevoke(inviteId, code) }
                    }
                }
            }
        }
    }

    Row {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        padding: 12
        Button {
            objectName: "orvane-manage-back"
            text: "返回"
            activeFocusOnTab: true
            Accessible.name: text
            onClicked: {
                const nav = OrvaneModals.navigatorOf(root)
                if (nav)
                    nav.maybePop()
            }
        }
        Button {
            objectName: "orvane-manage-refresh"
            visible: root.controller !== null && !root.controller.busy
            text: "刷新"
            activeFocusOnTab: true
            Accessible.name: text
            onClicked: root.controller.refresh()
        }
    }
}
