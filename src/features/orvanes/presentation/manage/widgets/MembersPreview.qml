pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The first five members with the counts by role; a tap opens the member's
// sheet, and a space of more than five has a row to see everyone.
Column {
    id: root
    required property OrvaneManageController controller
    // The page's hold on the space's members (null while it builds).
    required property OrvaneMembersController members

    signal allRequested()

    spacing: 10
    objectName: "orvane-members-preview"

    PageActions {
        id: actions
        context: root
        onChosen: function (action, value) {
            if (!root.members)
                return
            if (action === "role")
                root.members.changeRole(value)
            else if (action === "remove")
                root.members.removeMember(value)
        }
    }

    Item {
        width: root.width
        height: Math.max(heading.implicitHeight, readOnly.implicitHeight)
        Row {
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            KitText {
                id: heading
                text: "成员"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KitText {
                objectName: "orvane-members-summary"
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller.membersSummary
                font.pixelSize: 12
                color: Tokens.palette.textSecondary
                Accessible.name: text
            }
        }
        KitText {
            id: readOnly
            objectName: "orvane-members-readonly"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.controller.canManageMembers
            text: "只读"
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
            Accessible.name: text
        }
    }

    CardShadowBox {
        width: root.width
        height: list.implicitHeight
        radius: 18
        Column {
            id: list
            width: parent.width
            Repeater {
                model: root.controller.previewMembers
                delegate: MemberListRow {
                    width: list.width
                    objectName: "member-" + userId
                    onTapped: function (userId) {
                        if (!root.members)
                            return
                        const sheet = root.members.sheetFor(userId)
                        if (sheet.title)
                            actions.sheet(userId, sheet.title, sheet.message, sheet.entries, sheet)
                    }
                }
            }
            Pressable {
                objectName: "orvane-members-all"
                visible: root.controller.previewShowAll
                width: list.width
                height: visible ? 52 : 0
                label: root.controller.previewAllLabel
                onClicked: root.allRequested()
                RoundRect {
                    anchors.fill: parent
                    color: Tokens.palette.card
                    border.color: Tokens.palette.divider
                    border.width: 1
                    radius: 18
                    Rectangle {
                        // Square top corners: the row continues the card above it.
                        width: parent.width
                        height: 18
                        color: Tokens.palette.card
                        border.color: Tokens.palette.divider
                        border.width: 1
                    }
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "at"
                        size: 18
                        color: Tokens.palette.accent
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.controller.previewAllLabel
                        color: Tokens.palette.accent
                        font.pixelSize: 13
                        font.weight: Font.Medium
                    }
                }
                KitIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-right"
                    size: 16
                    color: Tokens.palette.textTertiary
                }
            }
        }
    }
}
