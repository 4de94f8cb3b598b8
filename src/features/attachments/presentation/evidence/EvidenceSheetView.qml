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
    property var initialStaged: []
    property var ready: initialStaged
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
            property VurireSheet sheet: null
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
                    font: Tokens.v2.label(13, color, 400).font
                }
                Item { width: 1; height: 14 }
                AttachmentDraftField {
                    objectName: "evidence-draft-field"
                    width: parent.width
                    scope: evidenceSheet.scope
                    initial: evidenceSheet.initialStaged
                    maxCount: 9
                    onAttachmentsChanged: function (attachments) {
                        evidenceSheet.ready = attachments
                    }
                    onBusyChanged: function (busy) {
                        evidenceSheet.busy = busy
                    }
                }
            }
        }
    }
    footer: Component {
        Item {
            implicitHeight: 48 + 24
            InkButton {
                objectName: "evidence-done"
                x: 20
                y: 8
                width: parent.width - 40
                buttonHeight: 48
                expand: true
                text: EvidencePanelRules.doneLabel(evidenceSheet.busy, evidenceSheet.ready.length)
                busy: evidenceSheet.busy
                pressAction: function () {
                    if (evidenceSheet.route && !evidenceSheet.busy)
                        evidenceSheet.route.close(evidenceSheet.ready)
                }
            }
        }
    }
}
