
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks

// One group of drafts on the create page: its header with "添加", the flow
// selector from two drafts on, a card per draft, or "还没有条目。".
Column {
    id: section
    required property CreateTaskController controller
    // 0 preconditions, 1 actions
    required property int kind
    required property string title
    required property var drafts
    required property int count
    required property int mode
    signal adjustDependencies(string draftKey)

    readonly property string kindName: section.kind === 0 ? "PRECONDITION" : "ACTION"
    spacing: 10

    V2SectionHeader {
        width: section.width
        title: section.title
        trailing: Component {
            V2EditorSoftButton {
                objectName: "create-add-" + section.kindName
                label: "添加"
                icon: "plus"
                onTriggered: section.controller.addDraft(section.kind)
            }
        }
    }
    ItemFlowSelector {
        objectName: "create-flow-" + section.kindName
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
        }
    }
    Repeater {
        model: section.drafts
        delegate: V2ItemDraftCard {
            id: card
            required property string draftKey
            required property int position
            required property string draftTitle
            required property string draftContent
            required property bool stepShown
            required property int step
            required property string stepSentence
            required property bool stepEditable
            objectName: "create-item-" + card.draftKey
            width: section.width
            initialTitle: card.draftTitle
            titleHint: "一两个词概括"
            contentHint: section.kind === 0 ? "例如：现场已断电并挂牌" : "例如：检查传感器并记录读数"
            header: card.stepShown ? card.stepComponent : null
            footer: Component {
                Item {
                    width: card.width
                    height: 30
                    InlineActionChip {
                        objectName: "create-item-delete-" + card.draftKey
                        anchors.right: parent.right
                        icon: "trash"
                        text: "删除"
                        tone: Tokens.palette.danger
                        tapAction: function () { section.controller.removeDraft(card.draftKey) }
                    }
                }
            }
            readonly property Component stepComponent: Component {
                ItemStepTag {
                    objectName: "create-item-deps-" + card.draftKey
                    width: card.width - 24
                    step: card.step
                    sentence: card.stepSentence
                    adjustable: card.stepEditable
                    onAdjust: section.adjustDependencies(card.draftKey)
                }
            }
            Connections {
                target: card.titleField
                function onEdited(text: string) { section.controller.setDraftTitle(card.draftKey, text) }
            }
            Connections {
                target: card.contentField
                function onEdited(text: string) { section.controller.setDraftContent(card.draftKey, text) }
            }
            Component.onCompleted: card.contentField.setText(card.draftContent)
        }
    }
}
