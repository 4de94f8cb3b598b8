pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Tasks

// A space's completed tasks in the shell: a task opens where the shell opens
// tasks, and back closes the page.
TaskArchivePage {
    id: archivePage

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}

    onOpenTask: (taskId) => archivePage.home.openTask(taskId, 0)
    onBack: archivePage.home.back()
}
