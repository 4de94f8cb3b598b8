pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Attachments
import Orvane.Tasks
import Orvane.Blueprints

// One group of drafts of the blueprint editor: its header with "添加", the
// flow selector from two drafts on, a card per draft, or "还没有条目。".
Column {
    id: section
    required property BlueprintEditorController controller
    // 0 preconditions, 1 actions
    required property int kind
    required property string title
    required property var drafts
    required property int count
    required property int mode
    signal adjustDependencies(string draftKey)

    readonly property string kindName: section.kind === 0 ? "precondition" : "action"
    spacing: 10

    Item {
        width: section.width
        height: Math.max(header.implicitHeight, add.implicitHeight)
        V2SectionHeader {
            id: header
            width: section.width - add.width - 12
            anchors.verticalCenter: parent.verticalCenter
            title: section.title
            Accessible.name: section.title
        }
        V2EditorSoftButton {
            id: add
            objectName: "blueprint-add-" + section.kindName
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "添加"
            icon: "＋"
            onTriggered: section.controller.addDraft(section.kind)
        }
    }
    ItemFlowSelector {
        objectName: "blueprint-flow-" + section.kindName
        visible: section.count >= 2
        width: section.width
        mode: section.mode
        onChangedTo: function (mode) { section.controller.setFlow(section.kind, mode) }
    }
    V2EditorCard {
        visible: section.count === 0
        width: section.width
        Text {
            text: "还没有条目。"
            textFormat: Text.PlainText
            color: Tokens.palette.textTertiary
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Repeater {
        model: section.drafts
        delegate: DraftCard {
            id: card
            required draftKey
            required property string draftTitle
            required property string draftContent
            required stepShown
            required step
            required stepSentence
            required stepEditable
            required property attachmentList draftAttachments
            objectName: "blueprint-item-" + card.draftKey
            width: section.width
            initialTitle: card.draftTitle
            initialContent: card.draftContent
            attachmentScope: section.controller.orvaneId
            initialAttachments: card.draftAttachments
            titleHint: "一两个词概括"
            contentHint: "需要成员完成并确认的事"
            onTitleEdited: function (text) { section.controller.setDraftTitle(card.draftKey, text) }
            onContentEdited: function (text) { section.controller.setDraftText(card.draftKey, text) }
            onAdjust: section.adjustDependencies(card.draftKey)
            onRemove: section.controller.removeDraft(card.draftKey)
            onAttachmentsReported: function (list) { section.controller.setDraftAttachmentValues(card.draftKey, list) }
            onUploadingReported: function (busy) { section.controller.setDraftAttachmentsBusy(card.draftKey, busy) }
        }
    }
}
