pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks
import Orvane.Schedules

// What the create page shows of its controller: the header part, the item
// drafts by kind with their flow (or a blueprint's items, read only), the
// recurrence section, and the bottom bar with the submit (and, for an edited
// schedule, delete) button. Rules live in CreateTaskController.
Item {
    id: page

    required property CreateTaskController controller
    property string orvaneName: ""
    // The title field takes the focus unless a schedule is being edited.
    property bool focusTitle: true
    readonly property bool wide: page.width >= 920
    readonly property bool busy: page.controller.submitting.busy
    // The whole form's height, bottom bar included.
    readonly property real contentHeight: scroller.contentHeight + bar.height

    // The blueprint row's choice: list the space's blueprints in the sheet.
    function pickBlueprint() { blueprintPicker.start() }
    // A blueprint the picker chose, adopted once the user agrees to lose typed text.
    function applyPickedBlueprint(blueprintId: string) { actions.blueprintPicked(blueprintId) }

    UnsavedChangesGuard {
        id: guard
        dirty: page.controller.dirty
        locked: page.busy
    }

    BlueprintPickerFlow {
        id: blueprintPicker
        context: page
        orvaneId: page.controller.attachmentScope
        state: page.controller.blueprintPicker
        onPicked: function (blueprintId) { page.applyPickedBlueprint(blueprintId) }
    }

    CreatePageActions {
        id: actions
        context: page
        controller: page.controller
    }

    Connections {
        target: page.controller
        function onPublished(taskId: string) { page.controller.playSendMoment(page) }
        function onPublishFinished(taskId: string) { actions.popRequested(taskId) }
        function onScheduleSaved() { actions.popRequested("") }
        function onScheduleDeleted() { actions.popRequested("") }
    }

    Flickable {
        id: scroller
        objectName: "create-task-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: body.height + 24 + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: Math.min(1120, scroller.width - 40)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 18

            VurirePageTitle {
                objectName: "create-task-page-title"
                width: body.width
                title: page.controller.pageTitle
                subtitle: page.orvaneName
                Accessible.name: title
            }

            Item {
                id: columns
                width: body.width
                readonly property real sideWidth: page.wide ? 340 : columns.width
                readonly property real gap: 24
                readonly property real recurrenceHeight: recurrence.visible ? recurrence.height + columns.gap : 0
                height: page.wide ? Math.max(items.height, meta.height + columns.recurrenceHeight)
                                  : meta.height + columns.gap + items.height + columns.recurrenceHeight

                CreateMetaEditor {
                    id: meta
                    objectName: "create-task-meta"
                    x: page.wide ? columns.width - columns.sideWidth : 0
                    width: columns.sideWidth
                    controller: page.controller
                    focusTitle: page.focusTitle
                    onAssigneesRequested: actions.assigneesRequested()
                    onBlueprintRequested: page.pickBlueprint()
                }

                // Under the header in the side column, or after the items when narrow.
                RecurrenceSection {
                    id: recurrence
                    objectName: "create-recurrence"
                    visible: page.controller.recurrenceShown
                    x: meta.x
                    y: page.wide ? meta.height + columns.gap : meta.height + columns.gap + items.height + columns.gap
                    width: columns.sideWidth
                    controller: page.controller.recurrence
                }

                Column {
                    id: items
                    objectName: "create-task-items"
                    y: page.wide ? 0 : meta.height + columns.gap
                    width: page.wide ? columns.width - columns.sideWidth - columns.gap : columns.width
                    spacing: 18

                    // From a blueprint: its items, read only.
                    Column {
                        visible: page.controller.hasBlueprint
                        width: items.width
                        spacing: 10
                        V2EditorCard {
                            width: items.width
                            Column {
                                width: parent.width
                                spacing: 4
                                Text {
                                    text: page.controller.blueprintHeading
                                    textFormat: Text.PlainText
                                    color: Tokens.palette.textPrimary
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                }
                                Text {
                                    text: page.controller.blueprintVersionLabel
                                    textFormat: Text.PlainText
                                    color: Tokens.palette.textTertiary
                                    font.pixelSize: 12
                                }
                            }
                        }
                        Repeater {
                            model: page.controller.blueprintRows
                            delegate: Item {
                                id: previewRow
                                required property bool header
                                required property string title
                                required property string text
                                required property int count
                                width: items.width
                                height: previewRow.header ? previewHeader.height : previewCard.height
                                V2SectionHeader {
                                    id: previewHeader
                                    visible: previewRow.header
                                    width: previewRow.width
                                    title: previewRow.title
                                    subtitle: previewRow.count + " 条"
                                }
                                V2EditorCard {
                                    id: previewCard
                                    visible: !previewRow.header
                                    width: previewRow.width
                                    Column {
                                        width: parent.width
                                        spacing: 4
                                        Text {
                                            visible: previewRow.title !== ""
                                            width: parent.width
                                            text: previewRow.title
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            color: Tokens.palette.textPrimary
                                            font.pixelSize: 14
                                            font.weight: Font.DemiBold
                                        }
                                        Text {
                                            width: parent.width
                                            text: previewRow.text
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            color: Tokens.palette.textSecondary
                                            font.pixelSize: 14
                                        }
                                    }
                                }
                            }
                        }
                    }

                    CreateKindSection {
                        visible: !page.controller.hasBlueprint
                        width: items.width
                        controller: page.controller
                        kind: 0
                        title: "前置条件"
                        drafts: page.controller.preconditions
                        count: page.controller.preconditionCount
                        mode: page.controller.preconditionFlow
                        onAdjustDependencies: function (draftKey) { actions.dependenciesRequested(draftKey) }
                    }
                    CreateKindSection {
                        visible: !page.controller.hasBlueprint
                        width: items.width
                        controller: page.controller
                        kind: 1
                        title: "执行条目"
                        drafts: page.controller.actions
                        count: page.controller.actionCount
                        mode: page.controller.actionFlow
                        onAdjustDependencies: function (draftKey) { actions.dependenciesRequested(draftKey) }
                    }
                    Column {
                        visible: !page.controller.hasBlueprint
                        width: items.width
                        spacing: 10
                        V2SectionHeader { width: items.width; title: "最终确认" }
                        FinalDraftCard {
                            width: items.width
                            controller: page.controller
                        }
                    }
                }
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: true
        onBack: actions.popRequested("")

        V2EditorIconButton {
            objectName: "schedule-delete"
            visible: page.controller.editingSchedule
            anchors.verticalCenter: parent.verticalCenter
            icon: "trash"
            label: "删除周期任务"
            tint: Tokens.palette.danger
            hasAction: !page.busy && !page.controller.deleting.busy
            onTriggered: actions.deleteScheduleRequested()
        }
        V2EditorPrimaryButton {
            id: submit
            objectName: "create-task-submit-fixed"
            label: page.controller.submitLabel
            busy: page.busy
            busyLabel: page.controller.submitBusyLabel
            hasAction: !page.busy
            onTriggered: page.controller.submit()
        }
    }
}
