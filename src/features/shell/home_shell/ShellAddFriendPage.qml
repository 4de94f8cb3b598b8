pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Chat

// 添加好友 in the messages tab's split: a direct task to a found user opens
// where the shell creates tasks.
AddFriendPage {
    id: addFriendPage

    readonly property HomeShellController home: handle.controller
    property HomeShellHandle handle: HomeShellHandle {}

    onTaskRequested: (userId) => addFriendPage.home.sendDirectTask(userId)
}
