pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The invite codes of a space: create, copy and revoke.
RoundRect {
    id: root
    required property OrvaneManageController controller

    readonly property bool manages: root.controller.canManageMembers
    readonly property bool inert: root.controller.busy || root.controller.creatingInvite.busy

    PageActions {
        id: actions
        context: root
        onChosen: function (action, value) {
            if (action === "revoke")
                root.controller.revokeInvite(value)
        }
    }

    implicitHeight: column.implicitHeight + 36
    radius: 22
    color: Tokens.palette.card
    border.color: Tokens.palette.divider
    border.width: 1

    Column {
        id: column
        x: 18
        y: 18
        width: root.width - 36
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, generate.implicitHeight)
            KitText {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: "邀请码"
                font.pixelSize: 18
                font.bold: true
                color: Tokens.palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            QuietButton {
                id: generate
                objectName: "orvane-invite-create"
                visible: root.manages
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "＋ 生成"
                Accessible.name: "生成"
                enabled: !(root.inert)
                onClicked: root.controller.createInvite()
            }
        }
        KitText {
            width: parent.width
            text: root.controller.inviteHint
            wrapMode: Text.Wrap
            maximumLineCount: 4
            color: Tokens.palette.textSecondary
            font.pixelSize: 13
            Accessible.name: text
        }
        KitText {
            objectName: "orvane-invites-loading"
            visible: root.manages && !root.controller.invitesLoaded
            text: "正在加载邀请码…"
            color: Tokens.palette.textTertiary
            font.pixelSize: 13
            Accessible.name: text
        }
        Item {
            width: 1
            height: 6
            visible: list.count > 0
        }
        Repeater {
            id: list
            objectName: "orvane-invite-rows"
            model: root.controller.invites
            delegate: RoundRect {
                id: row
                required property string inviteId
                required property string code
                required property string meta
                required property bool expired
                width: column.width
                height: rowContent.implicitHeight + 20
                radius: 14
                color: "transparent"
                border.color: Tokens.palette.divider
                border.width: 1
                Accessible.role: Accessible.ListItem
                Accessible.name: row.code + "，" + row.meta

                Row {
                    id: rowContent
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 8
                    Column {
                        width: rowContent.width - (copy.visible ? copy.width + 8 : 0) - revoke.width - 8
                        spacing: 2
                        KitText {
                            text: row.code
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.bold: true
                            font.letterSpacing: 3
                            font.strikeout: row.expired
                            color: row.expired ? Tokens.palette.textTertiary : Tokens.palette.accent
                            Accessible.name: text
                        }
                        KitText {
                            width: parent.width
                            text: row.meta
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Tokens.palette.textTertiary
                            Accessible.name: text
                        }
                    }
                    CopyIconButton {
                        id: copy
                        objectName: "orvane-invite-copy"
                        visible: !row.expired
                        size: 40
                        text: row.code
                        label: "复制邀请码"
                    }
                    TactileIconButton {
                        id: revoke
                        objectName: "orvane-invite-revoke"
                        size: 40
                        icon: "close"
                        iconColor: Tokens.palette.danger
                        label: "撤销邀请码"
                        enabled: !(root.inert)
                        onClicked: actions.askRevoke(row.inviteId, row.code)
                    }
                }
            }
        }
        OrvaneButton {
            objectName: "orvane-invites-toggle"
            visible: root.controller.inviteToggle !== ""
            text: root.controller.inviteToggle
            variant: "ghost"
            Accessible.name: text
            onClicked: root.controller.invitesExpanded = !root.controller.invitesExpanded
        }
    }
}
