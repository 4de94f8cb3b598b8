pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Schedules

// 周期任务: the schedules of one space. Creating and editing happen on the
// create-task page in schedule mode, which the shell opens from the two
// request signals; `reload()` after it closes.
Item {
    id: page
    objectName: "ScheduleListPage"
    required property string orvaneId
    property string orvaneName: ""
    signal back()
    signal createScheduleRequested(string orvaneId)
    signal editScheduleRequested(string orvaneId, string scheduleId, string blueprintId)

    readonly property ScheduleListController controller: handle.controller
    readonly property string mode: page.controller ? page.controller.mode : "skeleton"
    readonly property bool manager: page.controller ? page.controller.canManage : false

    function reload() {
        if (page.controller)
            page.controller.refresh()
    }

    ScheduleListHandle { id: handle; key: page.orvaneId }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (scroller.contentY < -40) page.reload()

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
                subtitle: page.controller && page.controller.orvaneName !== "" ? page.controller.orvaneName : page.orvaneName
                Accessible.role: Accessible.Heading
                Accessible.name: title
            }
            Item { width: 1; height: 18 }

            OrvaneErrorView {
                objectName: "schedules-error"
                visible: page.mode === "error"
                width: parent.width
                message: page.controller ? page.controller.errorInfo.message : ""
                code: page.controller ? page.controller.errorInfo.code : ""
                requestId: page.controller ? page.controller.errorInfo.requestId : ""
                onRetry: page.reload()
            }
            V2LoadingList {
                objectName: "schedules-skeleton"
                visible: page.mode === "skeleton"
                width: parent.width
                itemCount: 4
                minCardHeight: 76
            }
            OrvaneEmptyState {
                objectName: "schedules-empty"
                visible: page.mode === "empty"
                width: parent.width
                height: visible ? 340 : 0
                title: "还没有周期任务"
                body: page.manager ? "设定重复规则，到点自动发布新任务。" : "管理员设置后会在这里显示。"
            }
            Item {
                visible: page.mode === "empty" && page.manager
                width: parent.width
                height: visible ? 64 : 0
                ScheduleBarButton {
                    objectName: "schedule-empty-create"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "新建周期任务"
                    icon: "plus"
                    filled: true
                    buttonHeight: 48
                    onActivated: page.createScheduleRequested(page.orvaneId)
                }
            }
            Column {
                visible: page.mode === "list"
                width: parent.width
                spacing: 12
                Repeater {
                    model: page.controller ? page.controller.rows : null
                    delegate: ScheduleCard {
                        required property string scheduleId
                        objectName: "schedule-" + scheduleId
                        width: content.width
                        onToggled: function (enabled) { page.controller.toggle(scheduleId, enabled) }
                        onOpened: page.editScheduleRequested(page.orvaneId, scheduleId,
                                                             page.controller.blueprintIdOf(scheduleId))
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
                onActivated: page.reload()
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
            onActivated: page.createScheduleRequested(page.orvaneId)
        }
    }
}
