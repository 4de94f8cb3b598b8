import QtQuick
import Orvane.Shell
import Orvane.Tasks

// A task's detail opened from a banner above the shell: while it is on top,
// it is the detail a banner of the same task leaves alone.
TaskDetailPage {
    id: detailPage
    property ActiveTaskDetailTracker tracker: ActiveTaskDetailTracker {
        taskId: detailPage.taskId
        route: detailPage.route
    }
}
