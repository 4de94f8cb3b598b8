pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// Where an editor's attachments are added before its form is sent: picks,
// uploads at once, shows each upload's stage, and reports the uploaded
// attachments and whether anything is still in progress.
Column {
    id: field
    property string scope: ""
    // The attachments already attached; read once.
    property attachmentList initial
    property int maxCount: 9
    property bool compact: false
    property bool footer: false
    property Component trailing: null
    readonly property real tileEdge: compact ? 64 : 76
    readonly property AttachmentDraftController controller: draft
    readonly property bool busy: draft.busy

    // After every change: the uploaded attachments in display order, then
    // whether anything is still in progress (the owner holds its submission).
    signal uploadedChanged(attachmentList attachments)
    signal busyReported(bool busy)

    width: parent ? parent.width : 320
    spacing: 0

    AttachmentServicesHandle { id: servicesHandle }
    AttachmentDraftController {
        id: draft
        services: servicesHandle.controller
        scope: field.scope
        maxCount: field.maxCount
        footer: field.footer
        initial: field.initial
        view: field
        onAttachmentsReported: function (attachments) { field.uploadedChanged(attachments) }
        onBusyReported: function (busy) { field.busyReported(busy) }
        onOpenRequested: function (scope, attachment, images) { opening.openAttachment(scope, attachment, images) }
        onAnnotationRequested: function (key, fileName, path) { annotation.openAnnotationPage(fileName, path, key) }
    }

    AttachmentOpening {
        id: opening
        context: field
    }

    AnnotationOpening {
        id: annotation
        context: field
        onFinished: (key, path, result) => draft.annotated(key, result)
    }

    component SourceChip: DraftChip {
        property string chipKey: ""
        objectName: chipKey
    }

    // Stacked layout: the chips above the tiles.
    Flow {
        objectName: "attachment-draft-chips"
        visible: !field.footer && draft.chipRow
        width: parent.width
        spacing: 8
        SourceChip {
            visible: draft.cameraChip
            chipKey: "attachment-direct-camera"
            glyph: "camera"
            text: "拍照"
            onClicked: draft.pickFrom("camera")
        }
        SourceChip {
            visible: draft.galleryChip
            chipKey: "attachment-direct-gallery"
            glyph: "photo-library"
            text: "相册"
            onClicked: draft.pickFrom("gallery")
        }
        SourceChip {
            visible: draft.filesChip
            chipKey: "attachment-direct-files"
            glyph: "folder"
            text: "文件"
            onClicked: draft.pickFrom("files")
        }
        SourceChip {
            visible: draft.singleChip
            chipKey: "attachment-add"
            glyph: "paperclip"
            text: "附件"
            onClicked: draft.add()
        }
    }
    Item {
        width: 1
        height: !field.footer && draft.chipRow && draft.count > 0 ? 12 : 0
    }
    Flow {
        id: tiles
        objectName: "attachment-draft-tiles"
        visible: draft.count > 0
        width: parent.width
        spacing: 10
        Repeater {
            model: draft.items
            DraftTile {
                required property string key
                required property string fileName
                required property bool isImage
                required property string localPath
                required property bool uploaded
                required property bool failed
                required property bool inFlight
                required property string caption
                required property attachmentValue attachment
                objectName: "draft-attachment-" + key
                edge: field.tileEdge
                scope: field.scope
                itemKey: key
                itemName: fileName
                itemIsImage: isImage
                itemLocalPath: localPath
                itemUploaded: uploaded
                itemFailed: failed
                itemInFlight: inFlight
                itemCaption: caption
                itemAttachment: attachment
                onActivated: draft.activate(key)
                onRemoveRequested: draft.remove(key)
                onRetryRequested: draft.retry(key)
                onAnnotateRequested: draft.annotate(key)
            }
        }
    }
    // Footer layout: one row under the tiles.
    Item {
        width: 1
        height: field.footer && draft.count > 0 ? 10 : 0
    }
    Item {
        visible: field.footer
        width: parent.width
        height: footerRow.height
        Row {
            id: footerRow
            spacing: 8
            SourceChip {
                visible: draft.cameraChip
                chipKey: "attachment-direct-camera"
                glyph: "camera"
                text: "拍照"
                chipEnabled: draft.chipsEnabled
                onClicked: draft.pickFrom("camera")
            }
            SourceChip {
                chipKey: "attachment-add"
                glyph: "paperclip"
                text: draft.singleLabel
                chipEnabled: draft.chipsEnabled
                onClicked: draft.add()
            }
        }
        Loader {
            anchors.right: parent.right
            anchors.verticalCenter: footerRow.verticalCenter
            sourceComponent: field.trailing
        }
    }
}
