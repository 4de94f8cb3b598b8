pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// The evidence of an item's confirmations, and the evidence staged for the
// user's own next confirmation. Stateless: the staged list lives with the
// task's detail state, which hears every change through stagedEdited.
Column {
    id: panel
    property string scope: ""
    property string itemId: ""
    // The item's summary, the evidence sheet's subtitle.
    property string itemSummary: ""
    // The item's active confirmations: [{displayName, attachmentIds}].
    property var confirmations: []
    // The task's attachment index.
    property attachmentList taskAttachments
    // The attachments staged for the next confirmation.
    property attachmentList staged
    property bool canAdd: false

    // The new staged list; an empty one clears it.
    signal stagedEdited(attachmentList attachments)

    readonly property evidencePanelShape panelLayout: EvidencePanelRules.layout(confirmations, taskAttachments, staged, canAdd)

    objectName: "item-evidence-" + itemId
    visible: panelLayout.visible
    height: visible ? implicitHeight : 0
    width: parent ? parent.width : 320
    spacing: 0

    function edit() {
        evidenceRequest.content = EvidencePanelRules.evidenceSheet(panel)
        evidenceRequest.open(panel)
    }
    OrvaneBottomSheet {
        id: evidenceRequest
        ModalProperty { name: "scope"; value: panel.scope }
        ModalProperty { name: "summary"; value: panel.itemSummary }
        ModalProperty { name: "initialStaged"; value: panel.staged }
        onDecided: (value) => panel.stagedEdited(value)
    }

    Repeater {
        model: panel.panelLayout.groups
        Column {
            id: group
            required property evidenceGroupShape modelData
            width: panel.width
            KitText {
                text: group.modelData.caption
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(12, 500)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 6 }
            AttachmentStrip {
                width: panel.width
                scope: panel.scope
                attachments: group.modelData.attachments
                size: 52
                expiredCount: group.modelData.expiredCount
            }
            Item { width: 1; height: 6 }
        }
    }
    Item {
        width: 1
        height: panel.panelLayout.groups.length > 0 && (panel.panelLayout.showStaged || panel.panelLayout.showAdd) ? 4 : 0
    }
    Column {
        visible: panel.panelLayout.showStaged
        width: panel.width
        Item {
            width: panel.width
            height: Math.max(stagedText.height, adjust.height)
            KitText {
                id: stagedText
                anchors.verticalCenter: parent.verticalCenter
                text: panel.panelLayout.stagedLabel
                color: Tokens.palette.accent
                font: Tokens.labelFont(12, 600)
            }
            QuietButton {
                id: adjust
                objectName: "evidence-edit-" + panel.itemId
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "调整"
                onClicked: panel.edit()
            }
        }
        Item { width: 1; height: 6 }
        AttachmentStrip {
            width: panel.width
            scope: panel.scope
            attachments: panel.staged
            size: 52
        }
    }
    Pressable {
        objectName: "evidence-add-" + panel.itemId
        visible: panel.panelLayout.showAdd
        label: "添加确认凭证"
        onClicked: panel.edit()
        width: addRow.implicitWidth + 8
        height: addRow.implicitHeight + 8
        Row {
            id: addRow
            x: 4
            y: 4
            spacing: 5
            AttachmentGlyph {
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                size: 15
                name: "add-photo"
                color: Tokens.palette.accent
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: "添加确认凭证"
                color: Tokens.palette.accent
                font: Tokens.labelFont(12.5, 600)
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: "（可选）"
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(12, 400)
            }
        }
    }
}
