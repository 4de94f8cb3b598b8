pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// The task's tags, title, description and the people on it.
Column {
    id: header
    required property TaskDetailController controller
    objectName: "task-detail-hero"
    spacing: 10

    Flow {
        width: parent.width
        spacing: 8
        StatusTag {
            objectName: "detail-status-tag"
            text: header.controller.statusText
            tone: header.controller.statusRole === TaskDetailController.SuccessStatus ? Tokens.palette.success
                : header.controller.statusRole === TaskDetailController.AccentStatus ? Tokens.palette.accent
                                                                                     : Tokens.palette.textTertiary
            Accessible.name: text
        }
        StatusTag {
            objectName: "detail-urgent-tag"
            visible: header.controller.urgent
            text: "紧急"
            icon: "info"
            tone: Tokens.palette.danger
            Accessible.name: text
        }
        StatusTag {
            visible: header.controller.fromBlueprint
            text: "来自蓝图"
            icon: "book"
            tone: Tokens.palette.textSecondary
            Accessible.name: text
        }
    }
    Text {
        objectName: "detail-title"
        width: parent.width
        text: header.controller.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 24
        font.weight: Font.Bold
        color: Tokens.palette.textPrimary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        objectName: "detail-description"
        width: parent.width
        visible: header.controller.description !== ""
        text: header.controller.description
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        lineHeight: 1.4
        color: Tokens.palette.textSecondary
    }
    Row {
        width: parent.width
        spacing: 10
        AvatarStack {
            id: avatars
            names: header.controller.assigneeNames
            size: 24
        }
        Text {
            anchors.verticalCenter: avatars.verticalCenter
            width: parent.width - avatars.width - 10
            visible: header.controller.assigneeNames.length > 0
            text: header.controller.assigneeLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            color: Tokens.palette.textSecondary
        }
    }
}
