import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Settings

// One picture of a grid category: the local file as its cover, its size
// over a dark fade, and while selecting the mark and the accent veil.
Pressable {
    id: root
    required property cacheFileRow row
    property bool selecting: false

    objectName: "cache-file-" + root.row.name
    label: root.row.title
    holdable: !root.selecting
    pressedScale: 0.96
    radius: 10
    shape: "rect"

    RoundRect {
        anchors.fill: parent
        radius: 10
        // A picture that cannot be decoded shows its mark on the card colour.
        color: picture.status === AttachmentPicture.Status.failed ? Tokens.palette.card : Tokens.palette.fill
        clip: true

        AttachmentPicture {
            id: picture
            objectName: "cache-tile-picture"
            anchors.fill: parent
            source: root.row.path
            cacheKey: root.row.path
            decodeWidth: 256
            radius: 10
        }
        AttachmentGlyph {
            anchors.centerIn: parent
            visible: picture.status === AttachmentPicture.Status.failed
            width: 28
            height: 28
            size: 28
            name: "broken-image"
            color: Tokens.palette.textTertiary
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(parent.height, 34)
            radius: 10
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
            }
        }
        Text {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 7
            anchors.bottomMargin: 5
            width: parent.width - 14
            text: root.row.sizeLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        RoundRect {
            anchors.fill: parent
            radius: 10
            visible: root.selecting && root.row.selected
            color: Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, 0.22)
        }
        CacheSelectMark {
            visible: root.selecting
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            selected: root.row.selected
        }
    }
}
