pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The settings of a space: the avatar, three switches, the bots row, the
// owner's voice transcription, leave or delete.
GroupedSection {
    id: root
    required property OrvaneManageController controller
    property string orvaneId: ""
    readonly property bool canEdit: root.controller.canUpdateSettings && !root.controller.busy
    readonly property bool idle: !root.controller.busy

    // "上传头像"/"更换": the caller picks and crops, then hands the file to
    // the controller's changeAvatar.
    signal avatarPickRequested(string title)
    // The space's bots page, which the shell opens.
    signal botsRequested()

    PageActions {
        id: actions
        context: root
        onChosen: function (action) {
            if (action === "leave")
                root.controller.leave()
            else if (action === "delete")
                root.controller.deleteOrvane()
        }
    }

    objectName: "orvane-settings"
    header: "岚驿设置"
    footer: root.controller.settingsFooter

    OrvaneAvatarRow {
        controller: root.controller
        onPickRequested: function (title) { root.avatarPickRequested(title) }
    }
    GroupedRow {
        objectName: "orvane-publish"
        title: "成员可发布任务"
        icon: "edit"
        iconColor: root.controller.membersCanPublish ? Tokens.palette.accent : Tokens.palette.textTertiary
        chevron: false
        tappable: root.canEdit
        onClicked: root.controller.toggleSetting(OrvaneManageController.MembersCanPublish)
        MiniSwitch {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            value: root.controller.membersCanPublish
            interactive: root.controller.canUpdateSettings
        }
    }
    GroupedRow {
        objectName: "orvane-join-approval"
        title: "加入需审批"
        icon: "check-circle"
        iconColor: root.controller.joinApprovalRequired ? Tokens.palette.success : Tokens.palette.textTertiary
        chevron: false
        tappable: root.canEdit
        onClicked: root.controller.toggleSetting(OrvaneManageController.JoinApprovalRequired)
        MiniSwitch {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            value: root.controller.joinApprovalRequired
            interactive: root.controller.canUpdateSettings
        }
    }
    GroupedRow {
        objectName: "orvane-hall-feed"
        title: "新任务同步到大厅"
        icon: "share"
        iconColor: root.controller.hallTaskFeed ? Tokens.palette.accent : Tokens.palette.textTertiary
        chevron: false
        tappable: root.canEdit
        onClicked: root.controller.toggleSetting(OrvaneManageController.HallTaskFeed)
        MiniSwitch {
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            value: root.controller.hallTaskFeed
            interactive: root.controller.canUpdateSettings
        }
    }
    GroupedRow {
        objectName: "orvane-manage-bots"
        visible: root.controller.showBotsRow
        title: "岚驿 Bot 管理"
        icon: "more"
        value: root.controller.botsTrailing
        chevron: true
        tappable: true
        onClicked: root.botsRequested()
    }
    // Made only for the owner: nobody else loads the configuration.
    Repeater {
        // A count, not a list: a refresh that keeps the owner keeps the rows.
        model: root.controller.showVoiceTranscriptionRow ? 1 : 0
        delegate: VoiceTranscriptionRow {
            orvaneId: root.orvaneId
            pageBusy: root.controller.busy
        }
    }
    GroupedRow {
        objectName: "orvane-leave-trigger"
        visible: root.controller.showLeaveRow
        title: "退出岚驿"
        icon: "back"
        destructive: true
        tappable: root.idle
        onClicked: actions.askLeave(root.controller.name)
    }
    GroupedRow {
        objectName: "orvane-delete-trigger"
        visible: root.controller.showDeleteRow
        title: "删除岚驿"
        icon: "trash"
        destructive: true
        tappable: root.idle
        onClicked: actions.askDelete(root.controller.name)
    }
}
