pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Attachments
import Orvane.Tasks

// The card of one item draft: its step line (when the group runs in steps),
// the optional title, the content and, at its foot, the attachment field of a
// task in a space with the delete chip of group drafts at its right end (a
// task to friends carries no attachments: only the chip).
V2EditorCard {
    id: card
    property string draftKey: ""
    property string initialTitle: ""
    property string initialContent: ""
    property string titleHint: ""
    property string contentHint: ""
    property bool stepShown: false
    property int step: 1
    property string stepSentence: ""
    property bool stepEditable: false
    property bool deletable: true
    // The space the attachments go to; none for a task to friends.
    property string attachmentScope: ""
    // Uploaded attachments a new field starts from; read once.
    property attachmentList initialAttachments
    readonly property bool attachmentsShown: card.attachmentScope.length > 0
    signal titleEdited(string text)
    signal contentEdited(string text)
    signal adjust()
    signal remove()
    // The field's reports: the uploaded attachments, then whether any is unfinished.
    signal attachmentsReported(attachmentList attachments)
    signal uploadingReported(bool busy)

    property bool titleOpen: card.initialTitle !== ""
    readonly property bool stacks: Editor.draftCardStacks(card.width)
    insets: 12

    function setContent(text: string) { contentInput.setText(text) }

    Column {
        width: parent.width
        spacing: 10
        ItemStepTag {
            objectName: "create-item-deps-" + card.draftKey
            visible: card.stepShown
            width: parent.width
            step: card.step
            sentence: card.stepSentence
            adjustable: card.stepEditable
            onAdjust: card.adjust()
        }
        Grid {
            id: area
            width: parent.width
            columns: card.stacks ? 1 : 2
            rowSpacing: 8
            columnSpacing: 10
            Column {
                width: card.stacks ? area.width : 150
                RoundRect {
                    width: parent.width
                    height: 44
                    color: "transparent"
                    radius: 10
                    border.width: activeFocus ? 2 : 0
                    border.color: Tokens.palette.accent
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "标题（可选）"
                    Accessible.onPressAction: card.titleOpen = !card.titleOpen
                    Keys.onReturnPressed: card.titleOpen = !card.titleOpen
                    Keys.onSpacePressed: card.titleOpen = !card.titleOpen
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "标题（可选）"
                        textFormat: Text.PlainText
                        color: Tokens.palette.textSecondary
                        font.pixelSize: 13
                    }
                    KitIcon {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        name: card.titleOpen ? "chevron-up" : "chevron-down"
                        color: Tokens.palette.textTertiary
                        Accessible.ignored: true
                    }
                    TapHandler { onTapped: card.titleOpen = !card.titleOpen }
                }
                // Kept while closed, so the text stays.
                V2EditorField {
                    id: titleInput
                    visible: card.titleOpen
                    width: parent.width
                    hint: card.titleHint
                    maxLines: 1
                    accessibleName: "条目标题（可选）"
                    onEdited: function (text) { card.titleEdited(text) }
                    Component.onCompleted: titleInput.setText(card.initialTitle)
                }
            }
            V2EditorField {
                id: contentInput
                width: card.stacks ? area.width : area.width - 160
                label: "内容"
                hint: card.contentHint
                maxLines: 4
                minLines: 2
                onEdited: function (text) { card.contentEdited(text) }
                Component.onCompleted: contentInput.setText(card.initialContent)
            }
        }
        // The attachment field (a task in a space), with the delete chip of a
        // group draft at the right end of the field's chip row.
        Item {
            id: foot
            property Item field: null
            visible: card.attachmentsShown || card.deletable
            width: parent.width
            height: foot.field ? foot.field.height : 32
            Repeater {
                model: card.attachmentsShown ? 1 : 0
                onItemAdded: function (index, item) { foot.field = item }
                onItemRemoved: function (index, item) { foot.field = null }
                delegate: AttachmentDraftField {
                    objectName: "create-item-attachments-" + card.draftKey
                    width: foot.width
                    scope: card.attachmentScope
                    initial: card.initialAttachments
                    maxCount: 9
                    compact: true
                    footer: true
                    onUploadedChanged: function (list) { card.attachmentsReported(list) }
                    onBusyReported: function (busy) { card.uploadingReported(busy) }
                }
            }
            InlineActionChip {
                objectName: "create-item-delete-" + card.draftKey
                visible: card.deletable
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                icon: "trash"
                text: "删除"
                tone: Tokens.palette.danger
                onClicked: card.remove()
            }
        }
    }
}
