pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Schedules

// The schedule list's content over its controller: the cards (or why there
// are none) and the bottom bar.
Item {
    id: page
    required property ScheduleListController controller
    // The space's name until the controller knows it.
    property string orvaneName: ""
    signal back()
    signal createScheduleRequested()
    signal editScheduleRequested(string scheduleId, string blueprintId)

    readonly property bool manager: page.controller.canManage

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (scroller.contentY < -40) page.controller.refresh()

        Column {
            id: content
            width: Math.min(880, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "周期任务"
                subtitle: page.controller.orvaneName !== "" ? page.controller.orvaneName : page.orvaneName
                Accessible.role: Accessible.Heading
                Accessible.name: title
            }
            Item { width: 1; height: 18 }

            OrvaneErrorView {
                objectName: "schedules-error"
                visible: page.controller.mode === ScheduleListController.Mode.error
                width: parent.width
                message: page.controller.errorInfo.message
                code: page.controller.errorInfo.code
                requestId: page.controller.errorInfo.requestId
                onRetry: page.controller.refresh()
            }
            V2LoadingList {
                objectName: "schedules-skeleton"
                visible: page.controller.mode === ScheduleListController.Mode.skeleton
                width: parent.width
                itemCount: 4
                minCardHeight: 76
            }
            OrvaneEmptyState {
                objectName: "schedules-empty"
                visible: page.controller.mode === ScheduleListController.Mode.empty
                width: parent.width
                height: visible ? 340 : 0
                title: "还没有周期任务"
                body: page.manager ? "设定重复规则，到点自动发布新任务。" : "管理员设置后会在这里显示。"
            }
            Item {
                visible: page.controller.mode === ScheduleListController.Mode.empty && page.manager
                width: parent.width
                height: visible ? 64 : 0
                ScheduleBarButton {
                    objectName: "schedule-empty-create"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "新建周期任务"
                    icon: "plus"
                    filled: true
                    buttonHeight: 48
                    onActivated: page.createScheduleRequested()
                }
            }
            Column {
                visible: page.controller.mode === ScheduleListController.Mode.list
                width: parent.width
                spacing: 12
                Repeater {
                    model: page.controller.rows
                    delegate: ScheduleCard {
                        required property string scheduleId
                        objectName: "schedule-" + scheduleId
                        width: content.width
                        onToggled: function (enabled) { page.controller.toggle(scheduleId, enabled) }
                        onOpened: page.editScheduleRequested(scheduleId, page.controller.blueprintIdOf(scheduleId))
                    }
                }
            }
        }
    }

    Rectangle {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 64
        color: Tokens.palette.background
        Rectangle { width: parent.width; height: 1; color: Tokens.palette.divider }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ScheduleBarButton {
                objectName: "schedules-back"
                text: "返回"
                icon: "back"
                onActivated: page.back()
            }
            ScheduleBarButton {
                objectName: "schedules-refresh"
                text: "刷新"
                icon: "refresh"
                onActivated: page.controller.refresh()
            }
        }
        ScheduleBarButton {
            objectName: "schedule-create"
            visible: page.manager
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "新建周期任务"
            icon: "plus"
            filled: true
            onActivated: page.createScheduleRequested()
        }
    }
}
