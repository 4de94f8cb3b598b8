pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Reminders

// The list page: the title with its count, the skeleton, the error and the
// empty state, the reminder cards, and the bottom bar with back, refresh and
// "新建提醒".
FocusScope {
    id: root
    required property ReminderListController controller

    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function openEditor(reminderId: string): void {
        const editor = root.controller.newEditor(reminderId)
        if (editor)
            editorOpener.open(root, editor)
    }
    function openActions(reminderId: string, title: string): void {
        actionsSheet.items = root.controller.actionItems(reminderId)
        actionsSheet.title = title
        actionsSheet.key = reminderId
        actionsSheet.open(root)
    }

    ReminderEditorSheetOpener {
        id: editorOpener
    }
    OrvaneActionSheet {
        id: actionsSheet
        onDecided: (value) => {
            if (typeof value === "string")
                root.controller.runItemAction(actionsSheet.key, value)
        }
    }
    Connections {
        target: root.controller
        function onEditRequested(reminderId: string) {
            root.openEditor(reminderId)
        }
    }

    // The scaffold's backdrop, side margins and bar room; the body is placed
    // here rather than through the scaffold's loader, which cannot build a
    // component bound to this file.
    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent
        maxBodyWidth: 960

        Flickable {
            id: scroller
            objectName: "reminder-list-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(960, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: Math.max(content.implicitHeight + 16 + 76 + 24, height + 1)
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: root.controller.title
            onDragEnded: {
                if (scroller.contentY < -64)
                    root.controller.refresh()
            }

            // The pull-to-refresh indicator, in the page's accent.
            KitSpinner {
                id: pullIndicator
                objectName: "reminder-list-pull-indicator"
                visible: scroller.contentY < -8
                turning: pullIndicator.visible
                x: (scroller.width - width) / 2
                y: -Math.min(48, -scroller.contentY) + 12
                width: 22
                height: 22
                color: root.controller.accent
                Accessible.ignored: true
            }

            Column {
                id: content
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 0

                VurirePageTitle {
                    objectName: "reminder-list-title"
                    width: parent.width
                    compact: true
                    title: root.controller.title
                    count: root.controller.count
                }
                Item { width: 1; height: 14 }

                V2LoadingList {
                    objectName: "reminder-list-loading"
                    visible: root.controller.phase === ReminderListController.Loading
                    width: parent.width
                    itemCount: 3
                    minCardHeight: 74
                }
                V2ErrorState {
                    objectName: "reminder-list-error"
                    visible: root.controller.phase === ReminderListController.Failed
                    width: parent.width
                    height: 280
                    title: "没有加载出来"
                    error: root.controller.errorInfo
                    onRetry: root.controller.refresh()
                }
                V2EmptyState {
                    objectName: "reminder-list-empty"
                    visible: root.controller.phase === ReminderListController.Empty
                    width: parent.width
                    height: Math.max(240, scroller.height - 16 - 76 - 60)
                    title: root.controller.emptyTitle
                    icon: root.controller.emptyIcon
                }
                Column {
                    objectName: "reminder-list-cards"
                    visible: root.controller.phase === ReminderListController.Listed
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: root.controller.cards
                        delegate: EntranceSlide {
                            id: slide
                            required property reminderCardRow row
                            width: parent ? parent.width : 0
                            height: card.height
                            offset: Qt.point(0, 10)
                            duration: slide.row.entranceMs
                            ReminderCard {
                                id: card
                                width: slide.width
                                row: slide.row
                                accent: root.controller.accent
                                onOpened: root.openEditor(slide.row.reminderId)
                                onActionsRequested: root.openActions(slide.row.reminderId, slide.row.title)
                                onCompletionToggled: root.controller.toggleCompletion(slide.row.reminderId)
                                onSourceOpened: root.controller.openSource(slide.row.reminderId)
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
            refreshable: true
            refreshing: root.controller.refreshing
            onBack: root.goBack()
            onRefreshTapped: root.controller.refresh()

            V2EditorPrimaryButton {
                objectName: "reminder-list-new"
                visible: !root.controller.completedView
                label: "新建提醒"
                onTriggered: root.openEditor("")
            }
        }
    }
}
