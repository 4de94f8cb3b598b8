pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Blueprints

// An entry card of the tools deck: an icon tile, at its right a status tag,
// a count or a chevron, and the title under it.
PaperCard {
    id: tool
    required property string toolKey
    required property string title
    required property string icon
    required property int tone
    required property string tag
    required property int tagTone
    required property int tileCount
    // The title with the tag or count, which the picture alone shows.
    required property string accessibleName
    property bool narrow: false
    signal activated()

    function toneColor(tint: int): color {
        if (tint === BlueprintLibraryController.WarningTint) return Tokens.palette.warning
        if (tint === BlueprintLibraryController.DangerTint) return Tokens.palette.danger
        if (tint === BlueprintLibraryController.SuccessTint) return Tokens.palette.success
        return Tokens.palette.accent
    }
    readonly property color tint: toneColor(tool.tone)

    objectName: tool.toolKey
    cardRadius: 14
    padding: tool.narrow ? 10 : 12
    tappable: true
    onClicked: tool.activated()
    Accessible.name: tool.accessibleName
    OrvaneToolTip {
        target: tool
        text: tool.title
    }

    Column {
        width: parent.width
        spacing: 5
        Item {
            width: parent.width
            height: 26
            RoundRect {
                width: 26
                height: 26
                radius: 12
                color: Qt.rgba(tool.tint.r, tool.tint.g, tool.tint.b, 0.14)
                KitIcon {
                    anchors.centerIn: parent
                    name: tool.icon === "star" ? "star-filled" : tool.icon
                    size: 15
                    color: tool.tint
                }
            }
            StatusTag {
                objectName: tool.toolKey + "-tag"
                visible: tool.tag !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: tool.tag
                tone: tool.tagTone !== BlueprintLibraryController.NoTint ? tool.toneColor(tool.tagTone) : tool.tint
            }
            Text {
                objectName: tool.toolKey + "-count"
                visible: tool.tag === "" && tool.tileCount >= 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "" + tool.tileCount
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
            }
            KitIcon {
                visible: tool.tag === "" && tool.tileCount < 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 17
                height: 17
                name: "chevron-right"
                color: Tokens.palette.textTertiary
                Accessible.ignored: true
            }
        }
        Text {
            width: parent.width
            text: tool.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
        }
    }
}
