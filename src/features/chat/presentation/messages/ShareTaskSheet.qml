pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// 分享任务: post the task as a card into the space's hall or to a friend.
// One share at a time; a successful share closes the sheet.
VurireSheet {
    id: sheet
    objectName: "share-task-sheet"
    // Set by the opener.
    property string taskId: ""
    property string orvaneId: ""
    property string orvaneName: "岚驿"

    title: "分享任务"
    subtitle: "非岚驿成员仅可见任务名称"
    heightFactor: 0.7

    body: Component {
        Item {
            id: holder
            implicitHeight: (targets.item ? targets.implicitHeight : 80) + 16
            function done() {
                if (sheet.route)
                    sheet.route.close(true)
            }
            ShareTaskHandle {
                id: share
                key: sheet.taskId
            }
            FriendsHandle { id: friendsHandle }
            KitPageHost {
                id: targets
                x: 16
                width: holder.width - 32
                ready: !!share.controller && !!friendsHandle.controller
                ShareTaskTargets {
                    controller: share.controller
                    friends: friendsHandle.controller
                    orvaneId: sheet.orvaneId
                    orvaneName: sheet.orvaneName
                    onShared: holder.done()
                }
            }
        }
    }
}
