pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The invite codes of a space: create, copy and revoke.
Rectangle {
    id: root
    property OrvaneManageController controller: null

    readonly property bool manages: root.controller !== null && root.controller.canManageMembers
    readonly property bool inert: root.controller === null || root.controller.busy || root.controller.creatingInvite.busy

    PageActions {
        id: actions
        context: root
        onChosen: function (action, value) {
            if (action === "revoke" && root.controller)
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
            Label {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: "邀请码"
                font.pixelSize: 18
                font.bold: true
                color: Tokens.palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Button {
                id: generate
                objectName: "orvane-invite-create"
                visible: root.manages
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "＋ 生成"
                enabled: !root.inert
                activeFocusOnTab: true
                Accessible.name: "生成"
                onClicked: root.controller.createInvite()
            }
        }
        Label {
            width: parent.width
            text: root.controller ? root.controller.inviteHint : ""
            wrapMode: Text.Wrap
            color: Tokens.palette.textSecondary
            font.pixelSize: 13
            Accessible.name: text
        }
        Label {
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
            model: root.controller ? root.controller.invites : null
            delegate: Rectangle {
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
                        Label {
                            text: row.code
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.bold: true
                            font.letterSpacing: 3
                            font.strikeout: row.expired
                            color: row.expired ? Tokens.palette.textTertiary : Tokens.palette.accent
                            Accessible.name: text
                        }
                        Label {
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
                    ToolButton {
                        id: revoke
                        objectName: "orvane-invite-revoke"
                        width: 40
                        height: 40
                        text: "✕"
                        enabled: !root.inert
                        palette.buttonText: Tokens.palette.danger
                        activeFocusOnTab: true
                        ToolTip.visible: hovered
                        ToolTip.text: "撤销邀请码"
                        Accessible.name: "撤销邀请码"
                        onClicked: actions.askRevoke(row.inviteId, row.code)
                    }
                }
            }
        }
        Button {
            objectName: "orvane-invites-toggle"
            visible: root.controller !== null && root.controller.inviteToggle !== ""
            text: root.controller ? root.controller.inviteToggle : ""
            flat: true
            activeFocusOnTab: true
            Accessible.name: text
            onClicked: root.controller.invitesExpanded = !root.controller.invitesExpanded
        }
    }
}
