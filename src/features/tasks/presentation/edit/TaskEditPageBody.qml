pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks

// What the task edit page shows of its controller: the header column (title,
// description, assignees) saved with one button, and the item sections whose
// every change is sent at once. Rules live in TaskEditController.
Item {
    id: page

    required property TaskEditController controller
    readonly property bool wide: page.width >= 920
    readonly property bool busy: page.controller.busy

    UnsavedChangesGuard {
        dirty: page.controller.headerDirty
        locked: page.busy
    }

    EditPageActions {
        id: actions
        context: page
        controller: page.controller
    }

    Flickable {
        id: scroller
        objectName: "task-edit-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: body.height + 20 + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onMovementStarted: scroller.forceActiveFocus()

        Column {
            id: body
            width: Math.min(1120, scroller.width - 40)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 18

            VurirePageTitle {
                objectName: "task-edit-page-title"
                width: body.width
                title: "编辑任务"
                subtitle: page.controller.serverTitle
                Accessible.name: title
            }

            Text {
                visible: !page.controller.ready && page.controller.error !== ""
                width: body.width
                text: page.controller.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.danger
                font.pixelSize: 14
            }

            Item {
                id: columns
                visible: page.controller.ready
                width: body.width
                readonly property real sideWidth: page.wide ? 340 : columns.width
                readonly property real gap: 24
                height: page.wide ? Math.max(items.height, header.height)
                                  : header.height + columns.gap + items.height

                EditHeaderColumn {
                    id: header
                    objectName: "task-edit-header"
                    x: page.wide ? columns.width - columns.sideWidth : 0
                    width: columns.sideWidth
                    controller: page.controller
                    onAssigneesRequested: actions.assigneesRequested()
                }

                Column {
                    id: items
                    objectName: "task-edit-items"
                    y: page.wide ? 0 : header.height + columns.gap
                    width: page.wide ? columns.width - columns.sideWidth - columns.gap : columns.width
                    spacing: 18

                    EditKindSection {
                        width: items.width
                        controller: page.controller
                        kind: 0
                        title: "前置条件"
                        emptyText: "无前置条件"
                        tiles: page.controller.preconditions
                        count: page.controller.preconditionCount
                        hasFlow: page.controller.preconditionHasFlow
                        mode: page.controller.preconditionFlow
                        onAddRequested: actions.addRequested(0)
                        onEditRequested: function (itemId) { actions.editRequested(itemId) }
                        onDeleteRequested: function (itemId) { actions.deleteRequested(itemId) }
                        onDependenciesRequested: function (itemId) { actions.dependenciesRequested(itemId) }
                    }
                    EditKindSection {
                        width: items.width
                        controller: page.controller
                        kind: 1
                        title: "执行条目"
                        emptyText: "无执行条目"
                        tiles: page.controller.actions
                        count: page.controller.actionCount
                        hasFlow: page.controller.actionHasFlow
                        mode: page.controller.actionFlow
                        onAddRequested: actions.addRequested(1)
                        onEditRequested: function (itemId) { actions.editRequested(itemId) }
                        onDeleteRequested: function (itemId) { actions.deleteRequested(itemId) }
                        onDependenciesRequested: function (itemId) { actions.dependenciesRequested(itemId) }
                    }
                    EditKindSection {
                        width: items.width
                        controller: page.controller
                        kind: 2
                        title: "最终确认"
                        emptyText: "这个任务缺少最终确认条目，请刷新后重试"
                        tiles: page.controller.finalItems
                        count: page.controller.hasFinal ? 1 : 0
                        hasFlow: false
                        onEditRequested: function (itemId) { actions.editRequested(itemId) }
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
        onBack: actions.popRequested()

        V2EditorPrimaryButton {
            objectName: "task-edit-save-header"
            label: "保存修改"
            busy: page.busy
            busyLabel: page.controller.busyLabel !== "" ? page.controller.busyLabel : "保存中…"
            hasAction: !page.busy && page.controller.canEditTasks && page.controller.headerDirty
            onTriggered: page.controller.saveHeader()
        }
    }
}
