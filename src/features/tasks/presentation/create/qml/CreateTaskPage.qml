pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The form in which a task is published in a space (or sent to friends
// without one), or a schedule is composed or edited, as routes and tests open
// it: the page holds the form's controller, tells it how it was opened, and
// builds its body (CreateTaskPageBody) once the controller is there.
Item {
    id: page
    objectName: "CreateTaskPage"
    property string orvaneId: ""
    property string orvaneName: ""
    // Ids chosen when the page opens (the friend of a task sent directly).
    property var initialAssigneeIds: []
    // "schedule-create": open in schedule mode.
    property bool startRecurring: false
    // "schedule-edit": the schedule and, for a blueprint-based one, its blueprint.
    // Without a schedule, a blueprint id opens the page from that blueprint.
    property string scheduleId: ""
    property string blueprintId: ""
    // The blueprint row's choice; the blueprint picker answers it with
    // applyPickedBlueprint(id). Assignees, urgency, the switches and schedule
    // mode carry over.
    signal pickBlueprintRequested()
    onPickBlueprintRequested: if (page.body) page.body.pickBlueprint()
    function applyPickedBlueprint(blueprintId: string) { if (page.body) page.body.applyPickedBlueprint(blueprintId) }

    readonly property CreateTaskController controller: handle.controller
    // The body while it exists, and the whole form's height as it reports it.
    property CreateTaskPageBody body: null
    property real contentHeight: 0

    CreateTaskHandle {
        id: handle
        // One form per page: two pages for the same space never share drafts.
        key: CreateTaskForms.newFormKey(page.orvaneId)
    }

    onControllerChanged: {
        if (!page.controller)
            return
        page.controller.preselect(page.initialAssigneeIds)
        if (page.scheduleId !== "") {
            page.controller.openSchedule(page.scheduleId, page.blueprintId)
            return
        }
        if (page.startRecurring)
            page.controller.startRecurring()
        if (page.blueprintId !== "")
            page.controller.pickBlueprint(page.blueprintId)
    }

    KitPageHost {
        anchors.fill: parent
        ready: !!page.controller
        CreateTaskPageBody {
            id: built
            controller: page.controller
            orvaneName: page.orvaneName
            focusTitle: page.scheduleId === ""
            onContentHeightChanged: page.contentHeight = built.contentHeight
            Component.onCompleted: {
                page.body = built
                page.contentHeight = built.contentHeight
            }
            Component.onDestruction: page.body = null
        }
    }
}
