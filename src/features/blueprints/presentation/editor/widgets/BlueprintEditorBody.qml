pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks
import Orvane.Blueprints

// The editor's scrolling body: loading or its failure, then the page title,
// the conflict warning, title and description, the item sections, the final
// confirmation and the schedule settings.
Item {
    id: page
    required property BlueprintEditorController controller
    property string orvaneId: ""
    readonly property bool ready: page.controller.hasValue
    // The scrolling content's height.
    readonly property real contentHeight: scroller.contentHeight
    property real bottomInset: 0
    signal retryRequested()
    signal assigneesRequested()
    signal dependenciesRequested(string draftKey)

    // The fields take the form's text once it has loaded.
    function fill(): void {
        if (!page.ready)
            return
        titleField.setText(page.controller.title)
        descriptionField.setText(page.controller.description)
        finalCard.setContent(page.controller.finalContent)
    }
    onReadyChanged: page.fill()
    Component.onCompleted: page.fill()

    Column {
        objectName: "blueprint-editor-loading"
        visible: !page.ready
        anchors.centerIn: parent
        width: Math.min(360, page.width - 40)
        spacing: 12
        KitSpinner {
            visible: page.controller.error === ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24
            height: 24
        }
        Text {
            visible: page.controller.error !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.controller.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.danger
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        V2EditorSoftButton {
            objectName: "blueprint-editor-retry"
            visible: page.controller.error !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            label: "重试"
            onTriggered: page.retryRequested()
        }
    }

    Flickable {
        id: scroller
        objectName: "blueprint-editor-scroll"
        visible: page.ready
        anchors.fill: parent
        anchors.bottomMargin: page.bottomInset
        contentWidth: width
        contentHeight: body.height + 20 + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: Math.min(1000, scroller.width - 40)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 18

            VurirePageTitle {
                objectName: "blueprint-editor-title"
                width: body.width
                title: page.controller.pageTitle
                Accessible.name: title
            }

            V2EditorWarning {
                objectName: "blueprint-conflict"
                visible: page.controller.conflictNotice !== ""
                width: body.width
                tone: "danger"
                message: page.controller.conflictNotice
            }

            V2EditorCard {
                width: body.width
                Column {
                    width: parent.width
                    spacing: 18
                    V2EditorField {
                        id: titleField
                        objectName: "blueprint-title"
                        width: parent.width
                        label: "标题"
                        hint: "例如：开市前检查"
                        maxLines: 2
                        errorText: page.controller.titleError
                        onEdited: function (text) { page.controller.title = text }
                    }
                    V2EditorField {
                        id: descriptionField
                        objectName: "blueprint-description"
                        width: parent.width
                        label: "说明（可选）"
                        hint: "这套模板适用于什么场景"
                        maxLines: 4
                        onEdited: function (text) { page.controller.description = text }
                    }
                }
            }

            BlueprintKindSection {
                width: body.width
                controller: page.controller
                kind: 0
                title: "前置条件"
                drafts: page.controller.preconditions
                count: page.controller.preconditionCount
                mode: page.controller.preconditionFlow
                onAdjustDependencies: function (draftKey) { page.dependenciesRequested(draftKey) }
            }
            BlueprintKindSection {
                width: body.width
                controller: page.controller
                kind: 1
                title: "执行条目"
                drafts: page.controller.actions
                count: page.controller.actionCount
                mode: page.controller.actionFlow
                onAdjustDependencies: function (draftKey) { page.dependenciesRequested(draftKey) }
            }
            Column {
                width: body.width
                spacing: 10
                V2SectionHeader { width: body.width; title: "最终确认"; Accessible.name: "最终确认" }
                DraftCard {
                    id: finalCard
                    objectName: "blueprint-item-final"
                    width: body.width
                    draftKey: page.controller.finalKey
                    deletable: false
                    titleHint: "例如：交付验收"
                    contentHint: "例如：全部检查完毕，可以交付"
                    initialTitle: page.controller.finalTitle
                    initialContent: page.controller.finalContent
                    attachmentScope: page.orvaneId
                    initialAttachments: page.controller.finalAttachments
                    onTitleEdited: function (text) { page.controller.setDraftTitle(finalCard.draftKey, text) }
                    onContentEdited: function (text) { page.controller.setDraftText(finalCard.draftKey, text) }
                    onAttachmentsReported: function (list) { page.controller.setDraftAttachmentValues(finalCard.draftKey, list) }
                    onUploadingReported: function (busy) { page.controller.setDraftAttachmentsBusy(finalCard.draftKey, busy) }
                }
            }
            BlueprintScheduleSection {
                objectName: "blueprint-schedule"
                visible: page.controller.canSchedule
                width: body.width
                controller: page.controller
                onAssigneesRequested: page.assigneesRequested()
            }
        }
    }

}
