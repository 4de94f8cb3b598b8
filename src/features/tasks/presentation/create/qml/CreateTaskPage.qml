
import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks

// The form in which a task is published in a space (or sent to friends
// without one): the header part, the item drafts by kind with their flow,
// and the bottom bar with the submit button. Rules live in CreateTaskController.
Item {
    id: page
    objectName: "CreateTaskPage"
    property string orvaneId: ""
    property string orvaneName: ""
    property list<string> initialAssigneeIds: []
    // The blueprint row's choice; the blueprint library answers it by
    // calling controller.useBlueprint(...).
    signal pickBlueprintRequested()

    readonly property CreateTaskController controller: handle.controller
    readonly property bool wide: page.width >= 920
    readonly property bool busy: page.controller ? page.controller.submitting.busy : false
    // The whole form's height, bottom bar included.
    readonly property real contentHeight: scroller.contentHeight + bar.height

    // One form per page: two pages for the same space never share drafts.
    readonly property string formSeed: String(Date.now()) + "-" + Math.floor(Math.random() * 1e9)
    CreateTaskHandle {
        id: handle
        key: page.orvaneId + "|" + page.formSeed
    }

    onControllerChanged: {
        if (!page.controller)
            return
        page.controller.preselect(page.initialAssigneeIds)
        page.fill()
    }

    UnsavedChangesGuard {
        id: guard
        dirty: page.controller ? page.controller.dirty : false
        saving: page.busy
    }

    Connections {
        target: page.controller
        function onPublished(taskId: string) {
            const nav = OrvaneModals.navigatorOf(page)
            if (nav)
                nav.maybePop(taskId)
        }
    }

    function openAssignees() {
        if (!page.controller)
            return
        page.controller.openAssigneePicker()
        OrvaneModals.showOrvaneBottomSheet(page, assigneeSheet, { picker: page.controller.assigneePicker })
    }
    function openDependencies(draftKey: string) {
        if (!page.controller)
            return
        page.controller.openDependencySheet(draftKey)
        OrvaneModals.showOrvaneBottomSheet(page, dependencySheet, { choice: page.controller.dependencySheet })
    }

    Component { id: assigneeSheet; AssigneePickerSheet {} }
    Component { id: dependencySheet; DependencySheet {} }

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
                title: page.controller ? page.controller.pageTitle : "发布任务"
                subtitle: page.orvaneName
                Accessible.name: title
            }

            Item {
                id: columns
                width: body.width
                readonly property real sideWidth: page.wide ? 340 : columns.width
                readonly property real gap: 24
                height: page.wide ? Math.max(items.height, meta.height)
                                  : meta.height + columns.gap + items.height

                Column {
                    id: meta
                    objectName: "create-task-meta"
                    x: page.wide ? columns.width - columns.sideWidth : 0
                    width: columns.sideWidth
                    spacing: 14

                    V2EditorCard {
                        width: meta.width
                        Column {
                            width: parent.width
                            spacing: 12
                            V2EditorField {
                                id: titleField
                                objectName: "create-task-title"
                                width: parent.width
                                label: "标题"
                                hint: "例如：周五设备例行检查"
                                maxLines: 2
                                autofocus: true
                                errorText: page.controller ? page.controller.titleError : ""
                                onEdited: function (text) { if (page.controller) page.controller.title = text }
                            }
                            V2EditorField {
                                id: descriptionField
                                objectName: "create-task-description"
                                width: parent.width
                                label: "说明（可选）"
                                hint: "给同伴的背景信息"
                                maxLines: 4
                                onEdited: function (text) { if (page.controller) page.controller.description = text }
                            }
                        }
                    }

                    GroupedSection {
                        width: meta.width
                        GroupedRow {
                            visible: page.controller ? page.controller.membersLoading : true
                            title: "指派给"
                            KitSpinner { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18 }
                        }
                        Item {
                            objectName: "create-task-members-error"
                            visible: page.controller ? !page.controller.membersLoading && page.controller.membersError !== "" : false
                            width: parent ? parent.width : 300
                            height: 54
                            Text {
                                x: 14
                                width: parent.width - retry.width - 40
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.controller ? page.controller.membersError : ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Tokens.palette.danger
                                font.pixelSize: 14
                            }
                            V2EditorSoftButton {
                                id: retry
                                objectName: "create-task-members-retry"
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                label: "重试"
                                onTriggered: if (page.controller) page.controller.retryMembers()
                            }
                        }
                        GroupedRow {
                            objectName: "create-task-assignees"
                            visible: page.controller ? !page.controller.membersLoading && page.controller.membersError === "" : false
                            title: "指派给"
                            value: page.controller ? page.controller.assigneeValue : ""
                            subtitle: page.controller ? page.controller.assigneeNames : ""
                            tapAction: function () { page.openAssignees() }
                        }
                        GroupedRow {
                            title: "紧急"
                            Switch {
                                objectName: "create-task-urgent"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                checked: page.controller ? page.controller.urgent : false
                                activeFocusOnTab: true
                                Accessible.name: "紧急"
                                onToggled: if (page.controller) page.controller.urgent = checked
                            }
                        }
                        GroupedRow {
                            visible: page.controller ? !page.controller.isDirect : false
                            title: "仅参与者可见"
                            Switch {
                                objectName: "create-task-private"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                checked: page.controller ? page.controller.privateTask : false
                                activeFocusOnTab: true
                                Accessible.name: "仅参与者可见"
                                onToggled: if (page.controller) page.controller.privateTask = checked
                            }
                        }
                        GroupedRow {
                            title: "允许他人编辑"
                            Switch {
                                objectName: "create-task-allow-edit"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                checked: page.controller ? page.controller.allowOthersEdit : false
                                activeFocusOnTab: true
                                Accessible.name: "允许他人编辑"
                                onToggled: if (page.controller) page.controller.allowOthersEdit = checked
                            }
                        }
                        GroupedRow {
                            objectName: "create-task-blueprint"
                            visible: page.controller ? !page.controller.isDirect : false
                            title: "套用蓝图"
                            value: page.controller ? page.controller.blueprintValue : ""
                            tapAction: function () { page.pickBlueprintRequested() }
                        }
                    }
                }

                Column {
                    id: items
                    objectName: "create-task-items"
                    y: page.wide ? 0 : meta.height + columns.gap
                    width: page.wide ? columns.width - columns.sideWidth - columns.gap : columns.width
                    spacing: 18

                    // From a blueprint: its items, read only.
                    Column {
                        visible: page.controller ? page.controller.hasBlueprint : false
                        width: items.width
                        spacing: 10
                        V2EditorCard {
                            width: items.width
                            Column {
                                width: parent.width
                                spacing: 4
                                Text {
                                    text: page.controller ? page.controller.blueprintHeading : ""
                                    textFormat: Text.PlainText
                                    color: Tokens.palette.textPrimary
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                }
                                Text {
                                    text: page.controller ? page.controller.blueprintVersionLabel : ""
                                    textFormat: Text.PlainText
                                    color: Tokens.palette.textTertiary
                                    font.pixelSize: 12
                                }
                            }
                        }
                        Repeater {
                            model: page.controller ? page.controller.blueprintRows : null
                            delegate: Item {
                                id: previewRow
                                required property bool header
                                required property string title
                                required property string text
                                required property int count
                                width: parent ? parent.width : 0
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
                        visible: page.controller ? !page.controller.hasBlueprint : false
                        width: items.width
                        controller: page.controller
                        kind: 0
                        title: "前置条件"
                        drafts: page.controller ? page.controller.preconditions : null
                        count: page.controller ? page.controller.preconditionCount : 0
                        mode: page.controller ? page.controller.preconditionFlow : 0
                        onAdjustDependencies: function (draftKey) { page.openDependencies(draftKey) }
                    }
                    CreateKindSection {
                        visible: page.controller ? !page.controller.hasBlueprint : false
                        width: items.width
                        controller: page.controller
                        kind: 1
                        title: "执行条目"
                        drafts: page.controller ? page.controller.actions : null
                        count: page.controller ? page.controller.actionCount : 0
                        mode: page.controller ? page.controller.actionFlow : 0
                        onAdjustDependencies: function (draftKey) { page.openDependencies(draftKey) }
                    }
                    Column {
                        visible: page.controller ? !page.controller.hasBlueprint : false
                        width: items.width
                        spacing: 10
                        V2SectionHeader { width: items.width; title: "最终确认" }
                        DraftCard {
                            id: finalCard
                            objectName: "create-item-final"
                            width: items.width
                            draftKey: page.controller ? page.controller.finalKey : ""
                            deletable: false
                            initialContent: page.controller ? page.controller.finalContent : ""
                            titleHint: "例如：交付验收"
                            contentHint: "例如：全部检查完毕，可以交付"
                            onTitleEdited: function (text) {
                                if (page.controller) page.controller.setDraftTitle(page.controller.finalKey, text)
                            }
                            onContentEdited: function (text) {
                                if (page.controller) page.controller.setDraftContent(page.controller.finalKey, text)
                            }
                        }
                    }
                }
            }
        }
    }

    // The fields take the form's text once, and again when a blueprint replaces it.
    property bool filled: false
    Component.onCompleted: page.fill()
    Connections {
        target: page.controller
        function onFieldsReset() { page.refill() }
    }
    function fill() {
        if (!page.controller || page.filled)
            return
        page.filled = true
        titleField.setText(page.controller.title)
        descriptionField.setText(page.controller.description)
        finalCard.setContent(page.controller.finalContent)
    }
    function refill() {
        if (!page.controller)
            return
        titleField.setText(page.controller.title)
        descriptionField.setText(page.controller.description)
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: true
        onBack: {
            const nav = OrvaneModals.navigatorOf(page)
            if (nav)
                nav.maybePop()
        }
    }
    V2EditorPrimaryButton {
        objectName: "create-task-submit-fixed"
        anchors.right: bar.right
        anchors.rightMargin: 14
        anchors.verticalCenter: bar.verticalCenter
        label: "发布任务"
        busy: page.busy
        busyLabel: "发布中…"
        hasAction: !page.busy
        onTriggered: if (page.controller) page.controller.submit()
    }
}
