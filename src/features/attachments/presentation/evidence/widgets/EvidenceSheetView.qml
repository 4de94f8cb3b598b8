pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// The evidence sheet: a draft field starting from the staged list; its button
// closes the sheet with the uploaded attachments. While an upload runs the
// button is disabled and the sheet cannot be closed.
VurireSheet {
    id: evidenceSheet
    property string scope: ""
    property string summary: ""
    property attachmentList initialStaged
    property attachmentList ready: evidenceSheet.initialStaged
    property bool busy: false

    title: "确认凭证"
    subtitle: summary
    maxHeightFactor: 0.8

    BusyPopGuard {
        busy: evidenceSheet.busy
    }

    body: Component {
        Flickable {
            id: scroller
            implicitHeight: content.implicitHeight + 16
            contentHeight: content.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: content
                x: 20
                width: scroller.width - 40
                KitText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    lineHeight: 1.5
                    text: "照片或单据会随确认一并提交，提交后不可更改。"
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(13, 400)
                }
                Item { width: 1; height: 14 }
                AttachmentDraftField {
                    objectName: "evidence-draft-field"
                    width: parent.width
                    scope: evidenceSheet.scope
                    initial: evidenceSheet.initialStaged
                    maxCount: 9
                    onUploadedChanged: (attachments) => evidenceSheet.ready = attachments
                    onBusyReported: (busy) => evidenceSheet.busy = busy
                }
                Item { width: 1; height: 20 }
                InkButton {
                    objectName: "evidence-done"
                    width: parent.width
                    buttonHeight: 48
                    expand: true
                    text: EvidencePanelRules.doneLabel(evidenceSheet.busy, evidenceSheet.ready.count)
                    busy: evidenceSheet.busy
                    onClicked: {
                        if (evidenceSheet.route && !evidenceSheet.busy)
                            evidenceSheet.route.close(evidenceSheet.ready)
                    }
                }
            }
        }
    }
}
