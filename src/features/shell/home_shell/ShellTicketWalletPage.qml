pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Tickets

// The receipt wallet in the shell: a receipt's task opens above it, with the
// receipt still open below.
TicketWalletPage {
    id: walletPage

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}

    onOpenTask: (taskId) => walletPage.home.pushOver(walletPage, walletPage.home.taskDetailPage.component,
                                                     "task-detail", { taskId: taskId })
}
