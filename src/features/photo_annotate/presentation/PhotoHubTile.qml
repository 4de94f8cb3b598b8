pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.PhotoAnnotate

// One photo of the hub's grid: the picture covering the square, the
// selection tint, the 已标 badge and, in multi-select, the numbered circle.
// Pointer input reaches the grid's gesture layer above the tiles; a tile
// takes the keyboard and the accessible press.
Pressable {
    id: tile
    required property photoHubTileRow row
    required property bool multiSelect

    label: tile.row.accessibleName
    radius: 10
    shape: "rounded"

    Item {
        width: tile.width
        height: tile.height

        // Only under a picture still to come: beneath a shown one it would
        // tint the tile's partly covered edge pixels.
        Rectangle {
            anchors.fill: parent
            visible: picture.status !== AttachmentPicture.Status.ready
            color: Tokens.palette.fill
        }
        AttachmentPicture {
            id: picture
            anchors.fill: parent
            source: tile.row.sourcePath
            decodeWidth: 320
        }
        AttachmentGlyph {
            visible: picture.status === AttachmentPicture.Status.failed
            anchors.centerIn: parent
            size: 26
            width: 26
            height: 26
            name: "broken-image"
            color: Tokens.palette.textTertiary
        }
        Rectangle {
            visible: tile.row.selected
            anchors.fill: parent
            color: Qt.alpha(Tokens.palette.accent, 0.22)
        }
        RoundRect {
            visible: tile.row.annotated
            x: 6
            y: tile.height - height - 6
            width: badge.implicitWidth + 12
            height: badge.implicitHeight + 4
            radius: 6
            color: "#CC0E9F7B"
            KitText {
                id: badge
                anchors.centerIn: parent
                text: "已标"
                textFormat: Text.PlainText
                color: "white"
                font: Tokens.labelFont(11, 700)
            }
        }
        RoundRect {
            visible: tile.multiSelect
            x: tile.width - width - 6
            y: 6
            width: 24
            height: 24
            radius: 12
            border.width: 1.5
            border.color: "white"
            color: tile.row.selected ? Tokens.palette.accent : Qt.rgba(0, 0, 0, 0.35)
            KitText {
                visible: tile.row.selected
                anchors.centerIn: parent
                text: tile.row.selectionNumber
                textFormat: Text.PlainText
                color: "white"
                font: Tokens.numberFont(11.5, 700)
            }
        }
        // Rounds the corners in the page colour.
        ContinuousRect {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            outsideColor: Tokens.palette.background
        }
    }
}
