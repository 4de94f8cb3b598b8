import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// One non-image file as a pill that opens it.
Pressable {
    id: pill
    property string scope: ""
    property attachmentValue attachment
    property real maxWidth: 320
    // A second tap while the file is being handed on does nothing.
    readonly property bool opening: opener.opening

    AttachmentOpening {
        id: opener
        context: pill
    }

    label: "打开文件 " + pill.attachment.fileName
    pressedScale: 0.99
    radius: 12
    onClicked: opener.openExternally(pill.scope, pill.attachment)
    implicitWidth: Math.min(maxWidth, row.implicitWidth + 22)
    implicitHeight: row.implicitHeight + 16
    width: implicitWidth
    height: implicitHeight

    ContinuousRect {
        anchors.fill: parent
        radius: 12
        color: Tokens.palette.fill
        borderColor: Tokens.palette.divider
        borderWidth: 0.5
    }
    Row {
        id: row
        x: 10
        y: 8
        spacing: 8
        AttachmentGlyph {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            size: 18
            name: pill.attachment.icon
            color: Tokens.palette.accent
        }
        KitText {
            id: nameText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pill.maxWidth - 22 - 18 - sizeText.implicitWidth - 14 - 24)
            text: pill.attachment.fileName
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(13, 500)
        }
        KitText {
            id: sizeText
            anchors.verticalCenter: parent.verticalCenter
            text: pill.attachment.sizeLabel
            color: Tokens.palette.muted
            font: Tokens.numberFont(12, 500)
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            KitSpinner {
                anchors.fill: parent
                visible: pill.opening
                stroke: 1.4
                color: Tokens.palette.accent
            }
            AttachmentGlyph {
                anchors.fill: parent
                visible: !pill.opening
                size: 14
                name: "open-in-new"
                color: Tokens.palette.muted
            }
        }
    }
}
