pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// Every attachment of an item or a confirmation: image thumbnails, file
// pills, and notices for files the space owner removed or that expired.
Column {
    id: strip
    property string scope: ""
    // In order.
    property attachmentList attachments
    property real size: 60
    property int expiredCount: 0
    // [{id, fileName}]
    property var purged: []

    readonly property attachmentStripShape stripLayout: AttachmentStripRules.layout(attachments, expiredCount, purged)

    visible: stripLayout.visible
    spacing: 0
    width: parent ? parent.width : 320
    height: visible ? implicitHeight : 0

    AttachmentOpening {
        id: opening
        context: strip
    }

    Flow {
        id: imageFlow
        objectName: "attachment-strip-images"
        width: parent.width
        visible: strip.stripLayout.images.count > 0
        spacing: 8
        Repeater {
            model: strip.stripLayout.images.values
            Pressable {
                id: imageTile
                required property attachmentValue modelData
                required property int index
                objectName: "attachment-strip-image-" + imageTile.modelData.id
                label: "查看图片 " + imageTile.modelData.fileName
                pressedScale: 0.96
                radius: 12
                width: strip.size
                height: strip.size
                onClicked: {
                    opening.openAttachment(strip.scope, imageTile.modelData, strip.stripLayout.images)
                }
                AttachmentThumbnail {
                    scope: strip.scope
                    attachment: imageTile.modelData
                    size: strip.size
                    rounded: true
                }
            }
        }
    }
    Item {
        width: 1
        height: strip.stripLayout.gapBeforeFiles ? 8 : 0
    }
    Column {
        objectName: "attachment-strip-files"
        width: parent.width
        visible: strip.stripLayout.files.count > 0
        spacing: 6
        Repeater {
            model: strip.stripLayout.files.values
            FilePill {
                id: filePill
                required property attachmentValue modelData
                objectName: "attachment-strip-file-" + filePill.modelData.id
                scope: strip.scope
                attachment: filePill.modelData
                maxWidth: strip.width
            }
        }
    }
    Item {
        width: 1
        height: strip.stripLayout.gapBeforePurged ? 8 : 0
    }
    Column {
        width: parent.width
        spacing: 4
        Repeater {
            model: strip.stripLayout.purged
            Row {
                id: purgedRow
                required property string modelData
                objectName: "attachment-strip-purged"
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData
                AttachmentGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15
                    height: 15
                    size: 15
                    name: "cleaning"
                    color: Tokens.palette.muted
                }
                KitText {
                    width: Math.min(implicitWidth, strip.width - 21)
                    text: purgedRow.modelData
                    lineHeight: 1.35
                    color: Tokens.palette.muted
                    font: Tokens.labelFont(12.5, 500)
                }
            }
        }
    }
    Item {
        width: 1
        height: strip.stripLayout.gapBeforeExpired ? 8 : 0
    }
    Row {
        objectName: "attachment-strip-expired"
        visible: strip.stripLayout.expired !== ""
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: strip.stripLayout.expired
        AttachmentGlyph {
            anchors.verticalCenter: parent.verticalCenter
            width: 15
            height: 15
            size: 15
            name: "history-off"
            color: Tokens.palette.muted
        }
        KitText {
            width: Math.min(implicitWidth, strip.width - 21)
            text: strip.stripLayout.expired
            color: Tokens.palette.muted
            font: Tokens.labelFont(12.5, 500)
        }
    }
}
