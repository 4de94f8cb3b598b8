import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// The attachment views on a page of their own: a draft field in both
// layouts, a strip with its notices, and an evidence panel.
Flickable {
    id: page
    property string scope: ""
    // Images first, then files; the draft fields' and the panel's parts of them.
    property attachmentList attachments
    property attachmentList draftInitial
    property attachmentList footerInitial
    property attachmentList staged
    property list<string> confirmedIds
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "附件组件"

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }
    Column {
        id: column
        x: Math.max(16, (page.width - width) / 2)
        y: 24
        width: Math.min(560, page.width - 32)
        spacing: 14

        VurireSectionTitle { title: "附件草稿" }
        AttachmentDraftField {
            width: parent.width
            scope: page.scope
            initial: page.draftInitial
        }
        VurireSectionTitle { title: "附件草稿（底栏）" }
        AttachmentDraftField {
            width: parent.width
            scope: page.scope
            compact: true
            footer: true
            initial: page.footerInitial
        }
        VurireSectionTitle { title: "附件条" }
        AttachmentStrip {
            width: parent.width
            scope: page.scope
            attachments: page.attachments
            size: 60
            expiredCount: 1
            purged: [{ id: "p-1", fileName: "旧的报价单.xlsx" }]
        }
        VurireSectionTitle { title: "确认凭证" }
        EvidencePanel {
            width: parent.width
            scope: page.scope
            itemId: "demo"
            confirmations: [{ displayName: "林晓", attachmentIds: page.confirmedIds }]
            taskAttachments: page.attachments
            staged: page.staged
            canAdd: true
        }
    }
}
