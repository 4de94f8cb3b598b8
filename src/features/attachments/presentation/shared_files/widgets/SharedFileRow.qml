import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// One row of the shared files: thumbnail, name, source pill, uploader, size
// and time, the description, and the "更多操作" button.
Pressable {
    id: root
    required property string fileId
    required property string fileName
    required property string sourceLabel
    required property bool botSource
    required property string uploaderName
    required property string avatarPreset
    required property string metaLine
    required property string description
    required property attachmentValue attachment
    required property bool first
    required property bool last
    property string scope: ""
    property OrvaneFilesController controller: null
    property OrvaneFilesActions actions: null

    objectName: "shared-file-" + fileId
    label: fileName
    implicitHeight: Math.max(68, column.implicitHeight + 24)
    activeFocusOnTab: true
    onClicked: { if (root.controller) root.controller.open(root.fileId) }

    Rectangle {
        anchors.fill: parent
        color: root.hovered ? Tokens.palette.fill : "transparent"
    }
    Rectangle {
        visible: !root.first
        x: 72
        width: parent.width - 72
        height: 1
        color: Tokens.palette.divider
    }

    AttachmentThumbnail {
        id: thumb
        objectName: "shared-file-thumbnail-" + root.fileId
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        scope: root.scope
        attachment: root.attachment
        size: 44
        // The row already reads out the file's name.
        Accessible.ignored: true
    }

    Column {
        id: column
        anchors.left: thumb.right
        anchors.leftMargin: 12
        anchors.right: more.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        KitText {
            width: parent.width
            text: root.fileName
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 15
            font.weight: Font.Medium
            color: Tokens.palette.textPrimary
        }
        Row {
            width: parent.width
            spacing: 6
            V2Pill {
                id: pill
                anchors.verticalCenter: parent.verticalCenter
                label: root.sourceLabel
                tone: root.botSource ? Tokens.palette.accent : Tokens.palette.success
            }
            UserAvatar {
                anchors.verticalCenter: parent.verticalCenter
                size: 16
                name: root.uploaderName
                spec: root.avatarPreset
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - pill.width - 16 - 12
                text: root.metaLine
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: Tokens.palette.textTertiary
            }
        }
        KitText {
            width: parent.width
            visible: root.description !== ""
            text: root.description
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Tokens.palette.textSecondary
        }
    }

    CircleIconButton {
        id: more
        objectName: "shared-file-more-" + root.fileId
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        diameter: 38
        icon: "more"
        Accessible.name: "更多操作"
        activeFocusOnTab: true
        onClicked: { if (root.actions) root.actions.showActions(root.fileId) }
    }
}
