pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Schedules

// A space's schedules in the plaza tab's pane: created and edited on the
// create page in schedule mode; the list loads again when the editor
// closes, saved or not.
ScheduleListPage {
    id: schedules

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}

    onBack: schedules.home.back()
    onCreateScheduleRequested: function (orvaneId) {
        schedules.home.pushOverThenReload(schedules, schedules.home.createTaskPage.component, "schedule-create", {
            orvaneId: orvaneId, orvaneName: schedules.orvaneName, startRecurring: true }, false)
    }
    onEditScheduleRequested: function (orvaneId, scheduleId, blueprintId) {
        schedules.home.pushOverThenReload(schedules, schedules.home.createTaskPage.component, "schedule-edit", {
            orvaneId: orvaneId, orvaneName: schedules.orvaneName, scheduleId: scheduleId,
            blueprintId: blueprintId }, false)
    }
}
