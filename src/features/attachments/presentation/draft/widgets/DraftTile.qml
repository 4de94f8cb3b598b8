import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// One tile of the draft field: the picture, the upload overlay, the remove
// badge and the caption.
Item {
    id: tile
    property real edge: 76
    property string scope: ""
    property string itemKey: ""
    property string itemName: ""
    property bool itemIsImage: false
    property string itemLocalPath: ""
    property bool itemUploaded: false
    property bool itemFailed: false
    property bool itemInFlight: false
    property string itemCaption: ""
    property attachmentValue itemAttachment

    signal activated()
    signal removeRequested()
    signal retryRequested()
    signal annotateRequested()

    width: edge
    height: edge + 5 + captionText.height
    Accessible.role: Accessible.Button
    Accessible.name: itemName + " " + itemCaption

    Pressable {
        id: picture
        width: tile.edge
        height: tile.edge
        radius: 12
        pressedScale: 0.97
        label: tile.itemName
        tappable: !(tile.itemInFlight)
        onClicked: tile.activated()

        AttachmentThumbnail {
            visible: tile.itemUploaded
            scope: tile.scope
            attachment: tile.itemAttachment
            size: tile.edge
            rounded: true
        }
        ContinuousRect {
            visible: !tile.itemUploaded
            anchors.fill: parent
            radius: 12
            color: Tokens.palette.fill
        }
        AttachmentPicture {
            visible: !tile.itemUploaded && tile.itemLocalPath !== ""
            anchors.fill: parent
            source: tile.itemUploaded ? "" : tile.itemLocalPath
            decodeWidth: Math.round(tile.edge * 2)
            radius: 12
        }
        AttachmentGlyph {
            visible: !tile.itemUploaded && tile.itemLocalPath === ""
            anchors.centerIn: parent
            width: 24
            height: 24
            size: 24
            name: "file"
            color: Tokens.palette.muted
        }
        RoundRect {
            objectName: "draft-overlay"
            visible: !tile.itemUploaded
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(0, 0, 0, tile.itemFailed ? 0.55 : 0.38)
            KitSpinner {
                visible: tile.itemInFlight
                anchors.centerIn: parent
                width: 20
                height: 20
                stroke: 2
                color: "white"
            }
            AttachmentGlyph {
                visible: tile.itemFailed
                anchors.centerIn: parent
                width: 22
                height: 22
                size: 22
                name: "refresh"
                color: "white"
            }
        }
    }
    Pressable {
        id: removeBadge
        objectName: "draft-remove-" + tile.itemKey
        x: tile.edge - 22 + 6 - 4
        y: -6 - 4 + 4
        width: 30
        height: 30
        shape: "circle"
        label: "移除"
        OrvaneToolTip {
            target: removeBadge
            text: "移除"
        }
        onClicked: tile.removeRequested()
        RoundRect {
            anchors.centerIn: parent
            width: 22
            height: 22
            radius: 11
            color: Tokens.palette.textPrimary
            border.width: 2
            border.color: Tokens.palette.card
            AttachmentGlyph {
                anchors.centerIn: parent
                width: 12
                height: 12
                size: 12
                name: "close"
                color: Tokens.palette.card
            }
        }
    }
    Pressable {
        id: annotateBadge
        objectName: "draft-annotate-" + tile.itemKey
        visible: tile.itemUploaded && tile.itemIsImage
        x: tile.edge - 22 + 6 - 4
        y: tile.edge - 22 + 6 - 4
        width: 30
        height: 30
        shape: "circle"
        label: "标注"
        OrvaneToolTip {
            target: annotateBadge
            text: "标注"
        }
        onClicked: tile.annotateRequested()
        RoundRect {
            anchors.centerIn: parent
            width: 22
            height: 22
            radius: 11
            color: Tokens.palette.accentSoft
            border.width: 2
            border.color: Tokens.palette.card
            AttachmentGlyph {
                anchors.centerIn: parent
                width: 12
                height: 12
                size: 12
                name: "edit"
                color: Tokens.palette.accent
            }
        }
    }
    KitText {
        id: captionText
        y: tile.edge + 5
        width: tile.edge
        horizontalAlignment: Text.AlignHCenter
        text: tile.itemCaption
        color: tile.itemFailed ? Tokens.palette.danger : Tokens.palette.muted
        font: Tokens.labelFont(11.5, 500)
    }
}
