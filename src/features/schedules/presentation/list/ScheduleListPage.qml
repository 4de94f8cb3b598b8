pragma ComponentBehavior: Bound

import QtQuick
import QtQml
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

    function reload() {
        if (page.controller)
            page.controller.refresh()
    }

    ScheduleListHandle { id: handle; key: page.orvaneId }

    // The body while the controller exists.
    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        ScheduleListPageBody {
            controller: page.controller
            orvaneName: page.orvaneName
            onBack: page.back()
            onCreateScheduleRequested: page.createScheduleRequested(page.orvaneId)
            onEditScheduleRequested: function (scheduleId, blueprintId) {
                page.editScheduleRequested(page.orvaneId, scheduleId, blueprintId)
            }
        }
    }
}
