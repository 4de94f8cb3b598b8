pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Attachments
import Orvane.Blueprints

// One gate section of a blueprint, read-only: the header with its number,
// title, subtitle and pill, then one card per item with its step note, or
// the section's empty note.
Column {
    id: section
    required property string number
    required property string title
    required property string subtitle
    required property string pill
    required property bool pillAccent
    required property string emptyText
    required property string scope
    // The section's items (blueprintSectionItem values).
    required property var items
    required property int itemCount

    objectName: "blueprint-section-" + number
    spacing: 10

    Item {
        width: parent.width
        height: Math.max(heading.implicitHeight, 28)
        Row {
            id: heading
            spacing: 10
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: section.number
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Tokens.palette.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                Text {
                    text: section.title
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Tokens.palette.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: section.title
                }
                Text {
                    objectName: "blueprint-section-subtitle-" + section.number
                    text: section.subtitle
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Tokens.palette.textTertiary
                    Accessible.name: text
                }
            }
        }
        V2Pill {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: section.pill
            tone: section.pillAccent ? Tokens.palette.accent : Tokens.palette.textTertiary
            filled: false
        }
    }
    V2EditorCard {
        visible: section.itemCount === 0
        width: parent.width
        Text {
            width: parent.width
            text: section.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Tokens.palette.textTertiary
            Accessible.name: text
        }
    }
    Repeater {
        model: section.items
        delegate: PaperCard {
            id: itemCard
            required property blueprintSectionItem modelData
            objectName: "blueprint-item-" + itemCard.modelData.key
            width: section.width
            padding: 14
            cardRadius: 18
            Accessible.name: itemCard.modelData.title !== "" ? itemCard.modelData.title : itemCard.modelData.text
            Column {
                width: parent.width
                spacing: 6
                Text {
                    visible: itemCard.modelData.title !== ""
                    width: parent.width
                    text: itemCard.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Tokens.palette.textPrimary
                }
                Text {
                    width: parent.width
                    text: itemCard.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: itemCard.modelData.title !== "" ? Tokens.palette.textSecondary : Tokens.palette.textPrimary
                }
                Text {
                    objectName: "blueprint-step-" + itemCard.modelData.key
                    visible: itemCard.modelData.stepNote !== ""
                    width: parent.width
                    text: "↳ " + itemCard.modelData.stepNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Tokens.palette.accent
                    Accessible.name: itemCard.modelData.stepNote
                }
                AttachmentStrip {
                    objectName: "blueprint-attachments-" + itemCard.modelData.key
                    visible: itemCard.modelData.attachmentCount > 0
                    width: parent.width
                    scope: section.scope
                    attachments: itemCard.modelData.attachments
                    expiredCount: itemCard.modelData.missingAttachments
                    size: 60
                }
            }
        }
    }
}
