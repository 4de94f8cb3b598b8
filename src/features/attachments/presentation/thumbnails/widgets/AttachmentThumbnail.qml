import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// One square picture or file icon of an uploaded attachment.
Item {
    id: thumb
    property string scope: ""
    property attachmentValue attachment
    property real size: 60
    // The height when not square; 0 for `size`.
    property real boxHeight: 0
    property bool rounded: true

    readonly property bool isImage: thumb.attachment.isImage
    readonly property int fetchState: fetch.state

    width: size
    height: isImage && boxHeight > 0 ? boxHeight : size
    implicitWidth: width
    implicitHeight: height
    Accessible.role: Accessible.Graphic
    Accessible.name: thumb.attachment.fileName

    AttachmentServicesHandle { id: servicesHandle }
    AttachmentThumbnailFetch {
        id: fetch
        services: servicesHandle.controller
        scope: thumb.scope
        attachment: thumb.attachment
    }

    ContinuousRect {
        anchors.fill: parent
        radius: 12
        color: Tokens.palette.fill
        borderColor: Tokens.palette.divider
        borderWidth: 0.5
    }
    AttachmentPicture {
        id: picture
        objectName: "attachment-thumbnail-picture"
        anchors.fill: parent
        visible: thumb.isImage && status === AttachmentPicture.Status.ready
        source: thumb.isImage ? fetch.path : ""
        cacheKey: thumb.attachment.sha256
        radius: thumb.rounded ? 12 : 0
    }
    AttachmentGlyph {
        objectName: "attachment-thumbnail-placeholder"
        anchors.centerIn: parent
        visible: thumb.isImage && (fetch.state === AttachmentThumbnailFetch.State.failed
                                   || picture.status === AttachmentPicture.Status.failed)
        size: thumb.size * 0.34
        width: size
        height: size
        name: fetch.state === AttachmentThumbnailFetch.State.failed ? "cloud-off" : "broken-image"
        color: Tokens.palette.muted
    }
    AttachmentGlyph {
        objectName: "attachment-thumbnail-icon"
        anchors.centerIn: parent
        visible: !thumb.isImage
        size: thumb.size * 0.4
        width: size
        height: size
        name: thumb.attachment.icon
        color: Tokens.palette.textSecondary
    }
}
