pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Tasks

// A space's recycle bin in the shell: a task opens where the shell opens
// tasks, and back closes the page.
TaskRecycleBinPage {
    id: binPage

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}

    onOpenTask: (taskId) => binPage.home.openTask(taskId, 0)
    onBack: binPage.home.back()
}
